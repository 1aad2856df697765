// Command and control ids of Program Manager's menus and dialogs.
#define IDM_OPEN 101
#define IDM_DELETE 102
#define IDM_RUN 103
#define IDM_EXIT 104
#define IDD_RUN 200
#define IDC_RUN_COMMAND 201
