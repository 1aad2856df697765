// Ids of the sample frame's resources and commands (shared by the script and the code).
#pragma once

#define IDR_MAINFRAME 2
#define IDD_WEIGHTBAR 102
#define IDD_CHOOSE 200
#define IDD_NOTES 300
#define IDC_POUNDS 108
#define IDC_OUNCES 109
#define IDC_TOPICS 201
#define IDC_PICTURE 210
#define IDC_NOTE1 301
#define IDC_NOTE2 302
#define IDC_CHOICES 103
#define ID_SECOND_BAR 501
#define ID_FIRST 601
#define ID_PRIORITY 604
#define ID_OTHER 608
#define ID_PROGRAM_HELP 613
#define ID_POSTCARD 34000
#define ID_LETTER 34001
#define ID_CHOOSE 34017
#define ID_NOTES 34018
#define ID_ZONE1 33000
#define ID_ZONE2 33001
#define ID_ZONE3 33002
