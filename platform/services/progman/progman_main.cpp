// Program Manager: the groups of programs, in a window and as DDE service "PROGMAN".
//
// The message loop's wait serves DDE whenever the queue is empty, so execute strings are
// carried out between the user's input; ExitProgman ends the program after its answer went
// out (its execute posts a message, so the loop looks at the request).
#include "services/progman/progman_app.h"
#include <w16/ddeml.h>
#include <w16/menus.h>
#include <w16/modules.h>
#include <w16/user.h>

using namespace w16::progman;

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    ProgmanApp& app = App();
    app.instance = hInstance;
    if (progmanAnswers()) return 0; // another Program Manager runs
    app.store.load();
    app.commands = std::make_unique<GroupCommands>(app.store, desktopMirrorFromEnvironment());
    if (!registerProgmanClasses(hInstance) || !createProgmanFrame(nCmdShow)) return 1;
    // The service is offered once we can answer at once: a client that started us keeps
    // trying to connect meanwhile, and its commands then meet no delay.
    if (!startProgmanServer()) return 0; // another one came up meanwhile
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
        // The wait answers DDE too, and sleeps until a client writes or the user acts.
        WaitMessage();
    }
}
