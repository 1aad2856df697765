// Program Manager: the groups of programs, in a window and as DDE service "PROGMAN".
//
// The message loop serves DDE whenever the queue is empty, so execute strings are carried
// out between the user's input; ExitProgman ends the program after its answer went out.
#include "services/progman/progman_app.h"
#include <w16/ddeml.h>
#include <w16/menus.h>
#include <w16/modules.h>
#include <w16/user.h>

using namespace w16::progman;

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    ProgmanApp& app = App();
    app.instance = hInstance;
    // Serving first: a client that started us gets its answer as soon as we can give one.
    if (!StartProgmanServer()) return 0; // another Program Manager runs
    app.store.load();
    app.commands = std::make_unique<GroupCommands>(app.store, DesktopMirrorFromEnvironment());
    if (!RegisterProgmanClasses(hInstance) || !CreateProgmanFrame(nCmdShow)) return 1;
    HACCEL accel = 0;
    MSG msg;
    for (;;) {
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                DdeUninitialize(app.ddeInstance);
                return static_cast<int>(msg.wParam);
            }
            if (accel && TranslateAccelerator(app.frame, accel, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (app.commands->exitRequested() && !app.quitting) {
            app.quitting = true;
            DestroyWindow(app.frame);
            continue;
        }
        DdeServe(app.ddeInstance, 10);
    }
}
