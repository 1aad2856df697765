// The application framework: everything a program built on it includes.
#pragma once

#include <fw/app.h>
#include <fw/cmd_ui.h>
#include <fw/control_bar.h>
#include <fw/controls.h>
#include <fw/dc.h>
#include <fw/dialog.h>
#include <fw/dialog_bar.h>
#include <fw/frame.h>
#include <fw/gdi_objects.h>
#include <fw/geometry.h>
#include <fw/help.h>
#include <fw/ids.h>
#include <fw/menu.h>
#include <fw/object.h>
#include <fw/status_bar.h>
#include <fw/string.h>
#include <fw/tool_bar.h>
#include <fw/wnd.h>
