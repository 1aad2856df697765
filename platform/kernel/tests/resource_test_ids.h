// Ids of resource_test.rc.
#pragma once
#define IDM_MAIN 100
#define IDM_OPEN 101
#define IDM_EXIT 102
#define IDM_ABOUT 103
#define IDD_ABOUT 200
#define IDC_NAME 201
#define IDS_HELLO 1
// Falls in a different block of sixteen strings from id 1.
#define IDS_LONG 17
#define IDA_MAIN 300
#define IDB_GLYPHS 400
