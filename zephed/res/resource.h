/* Command, control and resource ids of the editor. */
#pragma once

/* Command ids. */
#define IDM_NEW 10
#define IDM_OPEN 11
#define IDM_SAVE 12
#define IDM_SAVEAS 13
#define IDM_PRINT 14
#define IDM_EXIT 15
#define IDM_UNDO 20
#define IDM_CUT 21
#define IDM_COPY 22
#define IDM_PASTE 23
#define IDM_CLEAR 24
#define IDM_SELALL 25
#define IDM_MACRO 27
#define IDM_FIND 30
#define IDM_FINDNEXT 31
#define IDM_REPLACE 32
#define IDM_HELP 50
#define IDM_ABOUT 51

#define ID_EDIT 1
#define ID_TOOLBAR 400
#define ID_STATUS 871
#define ID_SEPARATOR 998
#define IDB_TOOLBAR 999
#define IDC_PRINTTITLE 10
#define TIMER_TIPS 1
#define MAX_BUTTONS 17
#define MAX_TEXT 32000

/* Long DOS paths through drive Z: need room: the name buffers hold whole paths and names. */
#define FILENAME_SIZE 260
#define FILETITLE_SIZE 256
#define STATUS_SIZE 80
