/* Resource and control ids of setup. */
#pragma once

/* Numbers by which the code loads dialogs and the banner and reaches their controls; the resource
   script must use the same ones. */
#define IDB_BANNER 101
#define IDD_WELCOME 102
#define IDI_SETUP 103
#define IDD_COMPLETE 104
#define IDD_COPYING 105
#define IDD_DESTINATION 106
#define IDD_UNINSTALLED 107
#define IDD_CANNOTUNINSTALL 108
#define IDD_ABORT 109

#define IDC_BAR 207
#define IDC_FILENAME 208
#define IDC_DESTDIR 209
#define IDC_INSTALL 1001
#define IDC_UNINSTALL 1002
#define IDC_ICON 1004
#define IDC_STATIC -1
