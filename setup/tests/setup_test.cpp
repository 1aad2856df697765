// The installer as a user meets it: started from a disk, answered dialog by dialog.
#include "setup.h"

#include <w16testing/child_process.h>

#include <gtest/gtest.h>
#include <w16testing/harness.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives the bytes as they are. A file that is not there reads as an empty string, so a comparison
// with real content fails instead of throwing.
std::string ReadHost(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the missing folders on the way first, so a test can put a file into C:\QVN before setup
// has made that directory. A file that is already there is overwritten.
void WriteHost(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Runs Program Manager's probe (see its tests) in this process's environment; its output.
bool Probe(const std::vector<std::string>& args, std::string& out) {
    // Each argument goes to the shell in single quotes, so blanks and backslashes arrive
    // unchanged; an argument must therefore hold no single quote itself. Output is appended to
    // out, which the callers pass in empty.
    std::string command = PROGMAN_PROBE;
    for (const std::string& a : args)
        command += " '" + a + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    // True needs an exit status of 0 from the probe. Group() turns any other end into "no such
    // group", so the status matters as much as the text.
    return ::pclose(pipe) == 0;
}

// The folder of DDE sockets of a drive C.
std::string DriveNamespace(const std::string& driveC) {
    std::string out;
    Probe({"socket", driveC}, out);
    // The result becomes one folder name inside a path, so the line end the probe prints has to
    // go.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// One line of the probe's group listing, whose three fields come in this order, separated by tabs.
struct GroupItem {
    std::string name, command, iconPath;
};

// Content for each listed file: distinct, and long and repetitive enough to compress.
std::string Content(const std::string& name) {
    // The name in every line makes the files distinct, and the 17 repeating numbers make them
    // compress well. For VANT.EXE a line is 8 + 6 + 1 or 2 + 2 characters, in all 5220 bytes. The
    // full-disk test needs files longer than its limit of 3000 bytes, so keep that in mind when
    // shortening this.
    std::string s;
    for (int i = 0; i < 300; ++i)
        s += name + " line " + std::to_string(i % 17) + "\r\n";
    return s;
}

// A step that waits until the active window is the dialog holding control `id`, then acts.
struct Answer {
    // Not looked at when cls is set; Box leaves it 0.
    int id;
    // Gets the window that matched. It runs inside setup's wait for a message, so it should queue
    // input and return; setup handles the input afterwards.
    std::function<void(HWND)> act;
    int absent = 0;                     // a control the dialog must not have
    const char* cls = nullptr;          // or: the window class of the active window
    std::set<HWND>* answered = nullptr; // windows already answered, not to match again
};

bool Matches(const Answer& a, HWND active, const w16testing::Harness& h) {
    if (!active || !IsWindowVisible(active)) return false;
    // A class replaces the test by control. All message boxes share one class, so only the handle
    // tells a new box from one that was answered but is not yet gone; without the set, one box
    // could use up two answers.
    if (a.cls) {
        char name[64] = "";
        GetClassName(active, name, sizeof name);
        return std::string(name) == a.cls && !(a.answered && a.answered->count(active));
    }
    return h.findById(active, a.id) && !(a.absent && h.findById(active, a.absent));
}

// Gives each test a drive C, a runtime folder and a disk of its own below root, and runs setup's
// WinMain inside the test process. A test lists its answers in the order the dialogs come, Run()
// feeds them in from the wait hook, and the test then looks at host files, the VANT.INI record and
// the stored group. Program Manager is a separate process that outlives Run(), which is why it has
// to be ended explicitly.
class SetupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and counter together keep test processes that run side by side apart, and
        // give a test that calls SetUp() again a fresh folder. What an earlier process with the
        // same id left behind is removed next.
        root = fs::temp_directory_path() /
               ("stp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
        fs::remove_all(root);
        fs::create_directories(root / "run");
        // A runtime folder is to be open to its owner only, by the XDG rules.
        fs::permissions(root / "run", fs::perms::owner_all);
        fs::create_directories(root / "none");
        ::setenv("W16_DRIVE_C", (root / "c").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        ::setenv("W16_BACKEND", "headless", 1);
        // Program Manager as the platform ships it, started by setup through WinExec.
        ::setenv("W16_PROGRAMS", PROGMAN_DIR, 1);
        // Made after the environment is set, so that whatever it or setup reads from there already
        // points into root.
        h.emplace();
    }
    // The order matters: Program Manager still writes to the drive while it ends, so it goes
    // first, then the harness, then the folder. The error code keeps a failing removal from
    // throwing out of the clean-up. One test also calls this between its cases.
    void TearDown() override {
        ExitProgman();
        h.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path Drive() const { return root / "c"; }
    // A test that wants the disk elsewhere, such as inside drive C, must set diskDir before
    // MakeDisk().
    fs::path Disk() const { return diskDir.empty() ? root / "disk" : diskDir; }

    // A disk with every listed file compressed except SETUP.EXE, which stays plain.
    void MakeDisk() {
        // Call it once for each root: copying SETUP.EXE fails with an exception if the disk
        // already has one.
        for (int i = 0; i < setup::nSetupFiles; ++i) {
            std::string name = setup::aszSetupFiles[i];
            fs::path plain = root / "suite" / name;
            WriteHost(plain, Content(name));
            fs::create_directories(Disk());
            if (name == "SETUP.EXE") {
                fs::copy_file(plain, Disk() / name);
                continue;
            }
            // The packed name has an underscore for its last letter: VANT.EXE becomes VANT.EX_,
            // README.DOC becomes README.DO_.
            std::string packed = name.substr(0, name.size() - 1) + "_";
            std::string cmd = std::string(LZCOMPRESS) + " '" + plain.string() + "' '" +
                              (Disk() / packed).string() + "'";
            // A failed assertion leaves only this function; the test that called it goes on with
            // an incomplete disk.
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
    }

    // Runs setup from dir; each answer waits for its dialog. Returns WinMain's result.
    // The answers are matched at every wait: an empty poll with nothing to answer lets the
    // program go on (the copy loop polls), a blocking wait retries until the dialog comes.
    int Run(const fs::path& dir, std::vector<Answer> answers) {
        // The hook below holds references to these locals and to answers, so it must be taken off
        // before Run() returns.
        std::size_t next = 0;
        auto since = std::chrono::steady_clock::now();
        w16testing::setWaitHook([&](w16testing::WaitKind kind) {
            // With all answers given, an empty poll still has to return false so that a copy in
            // progress can finish. Only a blocking wait means setup wants something the test did
            // not foresee, and the quit message ends it.
            if (next == answers.size()) {
                if (kind == w16testing::WaitKind::EmptyPeek) return false;
                PostQuitMessage(0); // nothing left to answer: end a program that would wait
                return true;
            }
            const Answer& a = answers[next];
            HWND active = GetActiveWindow();
            if (Matches(a, active, *h)) {
                // Counted before act runs, so that a wait entered from within act is matched
                // against the following answer and not against this one again. The time act takes
                // counts towards the 30 seconds of the next answer.
                ++next;
                since = std::chrono::steady_clock::now();
                a.act(active);
                return true;
            }
            if (std::chrono::steady_clock::now() - since >
                std::chrono::seconds(30)) { // a safety net
                ADD_FAILURE() << "no dialog with control " << a.id;
                // Marks all answers as used, so later waits take the branch above and the program
                // ends. The check after the run then passes, but the failure is already recorded
                // by ADD_FAILURE.
                next = answers.size();
                PostQuitMessage(9);
                return true;
            }
            // True makes a blocking wait look again, which is how a dialog that is still to come
            // gets its time. False lets an empty poll return to the copy loop.
            return kind == w16testing::WaitKind::Blocking;
        });
        w16testing::ProgramStart start = w16testing::ProgramStart{};
        start.hostPath = (dir / "SETUP.EXE").string();
        start.moduleName = "SETUP";
        int r = w16testing::runProgram(&WinMain, start);
        w16testing::setWaitHook(nullptr);
        // Catches the opposite case: setup ended by itself while answers were left, for example
        // because an expected question was not asked.
        EXPECT_EQ(next, answers.size()) << answers.size() - next << " dialogs never came";
        return r;
    }

    // Presses a button of the dialog as the keyboard would: focus it, then the space bar.
    Answer Press(int dialogControl, int button) {
        // The key is only queued here and takes effect once the hook has returned. On a push
        // button the space bar presses it; on a radio button it just selects it and the dialog
        // stays open, so another answer for the same dialog has to follow.
        return {dialogControl, [this, button](HWND dlg) {
                    SetFocus(GetDlgItem(dlg, button));
                    h->queueKey(VK_SPACE);
                }};
    }
    Answer Enter(int dialogControl) {
        return {dialogControl, [this](HWND) { h->queueKey(VK_RETURN); }};
    }
    // Answers a message box with the key of one of its buttons (a mnemonic letter, RETURN
    // for the default, ESCAPE for Cancel); said gets the box's texts.
    Answer Box(int key, std::string* said = nullptr) {
        // The box is painted at once, so its texts are in the log before the log is taken. The log
        // holds everything drawn since it was last taken, also by other windows; tests that search
        // said for missing words empty it before the run. Each box adds its texts and a bar, so
        // one string can collect several boxes, and it must live until Run() returns.
        Answer a = {0, [this, key, said](HWND dlg) {
                        UpdateWindow(dlg);
                        std::string texts;
                        for (const w16testing::DrawnText& t : w16testing::takeDrawnTexts())
                            texts += t.text + " ";
                        if (said) *said += texts + "|";
                        answeredBoxes.insert(dlg);
                        h->queueKey(key);
                    }};
        a.cls = "#32770MB";
        a.answered = &answeredBoxes;
        return a;
    }
    Answer TypeDest(const std::string& text) {
        // Setting the text directly gets round the length limit of typing, so an entry of 128
        // characters reaches setup's own check. RETURN then presses the default button.
        return {IDC_DESTDIR, [this, text](HWND dlg) {
                    SetDlgItemText(dlg, IDC_DESTDIR, text.c_str());
                    h->queueKey(VK_RETURN);
                }};
    }

    // A missing file, section or key gives an empty string, the same as an empty entry. The 300
    // bytes are more than the 160 setup has for this list, so nothing is cut off.
    std::string RecordedFiles() const {
        char value[300];
        GetPrivateProfileString("REMOVE", "Files", "", value, sizeof value,
                                "C:\\WINDOWS\\VANT.INI");
        return value;
    }
    static void TakeTextLogNow() { w16testing::takeDrawnTexts(); }

    // The directory the record says to remove, or an empty string when there is no record. Tests
    // use the empty string as proof that nothing was recorded, or that Uninstall finished.
    std::string Record() const {
        char value[300];
        GetPrivateProfileString("REMOVE", "RemoveFrom", "", value, sizeof value,
                                "C:\\WINDOWS\\VANT.INI");
        return value;
    }

    // Ends the Program Manager that setup started, if one answers.
    void ExitProgman() {
        DWORD id = 0;
        if (DdeInitialize(&id, &Callback, CBF_FAIL_ALLSVRXACTIONS, 0) != DMLERR_NO_ERROR) return;
        // One handle serves as both service and topic, since Program Manager uses the same name
        // for the two.
        HSZ hsz = DdeCreateStringHandle(id, "PROGMAN", CP_WINANSI);
        if (HCONV conv = DdeConnect(id, hsz, hsz, nullptr)) {
            const char command[] = "[ExitProgman(0)]";
            // The length includes the closing zero, because an execute command is sent as a
            // terminated string. The 1000 is a time-out in milliseconds, so a Program Manager that
            // hangs cannot hold up the clean-up for long.
            DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(command)),
                                 sizeof command, conv, 0, 0, XTYP_EXECUTE, 1000, nullptr);
            DdeDisconnect(conv);
            // It saves its groups as it ends: wait until it is gone before the drive goes.
            for (int i = 0; i < 100; ++i) {
                // A refused connection is the sign that it has gone. The loop gives up after 100
                // tries with 20 ms between them, about 2 seconds plus the time of the connections.
                HCONV again = DdeConnect(id, hsz, hsz, nullptr);
                if (!again) break;
                DdeDisconnect(again);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        DdeFreeStringHandle(id, hsz);
        DdeUninitialize(id);
    }
    // The tests are only DDE clients and wait for their transactions to end, so there is nothing
    // to handle here.
    static HDDEDATA Callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) { return 0; }

    // The group as Program Manager stored it, read by the probe in this environment.
    std::optional<std::vector<GroupItem>> Group() {
        // No value means that the probe found no group, while an empty list is a group without
        // items; the uninstall tests rely on the difference. Call ExitProgman() first, because the
        // group is read as stored and Program Manager saves it when it ends.
        std::string out;
        if (!Probe({"group", "Quorvane"}, out)) return std::nullopt;
        std::vector<GroupItem> items;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            GroupItem item;
            std::istringstream fields(line);
            std::getline(fields, item.name, '\t');
            std::getline(fields, item.command, '\t');
            std::getline(fields, item.iconPath);
            items.push_back(item);
        }
        return items;
    }

    // Desktop entries of the host that start something in C:\QVN.
    int DesktopEntries() const {
        int n = 0;
        if (fs::exists(root / "xdg" / "applications"))
            for (const auto& e : fs::recursive_directory_iterator(root / "xdg" / "applications"))
                n += e.is_regular_file() && ReadHost(e.path()).find("QVN") != std::string::npos;
        return n;
    }

    int Install() { return Install(Disk()); }
    int Install(const fs::path& disk) {
        // RETURN three times takes the defaults: Install in the welcome dialog, C:\QVN as
        // destination, and the closing button of the completion dialog. There is no answer for a
        // message box, so a question or a failure that comes up makes the test fail.
        return Run(disk, {Enter(IDC_INSTALL), Enter(IDC_DESTDIR), Enter(IDC_ICON)});
    }
    // Waits (at most 20 s) until a Program Manager of this drive C answers.
    bool AwaitProgman() {
        DWORD id = 0;
        if (DdeInitialize(&id, &Callback, CBF_FAIL_ALLSVRXACTIONS, 0) != DMLERR_NO_ERROR)
            return false;
        HSZ hsz = DdeCreateStringHandle(id, "PROGMAN", CP_WINANSI);
        bool answered = false;
        for (int i = 0; i < 400 && !answered; ++i) {
            // The conversation is closed again at once; being let in is all that is asked. A
            // Program Manager of another drive C does not count, as it listens in a different
            // folder.
            if (HCONV conv = DdeConnect(id, hsz, hsz, nullptr)) {
                DdeDisconnect(conv);
                answered = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        DdeFreeStringHandle(id, hsz);
        DdeUninitialize(id);
        return answered;
    }
    std::vector<Answer> Uninstall(std::vector<Answer> more) {
        // Two answers for the same welcome dialog: the first only selects the Uninstall radio
        // button, the second presses the default button. The dialogs the uninstall itself brings
        // up are given in more.
        std::vector<Answer> a = {Press(IDC_INSTALL, IDC_UNINSTALL), Enter(IDC_INSTALL)};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }

    // Lasts for the whole process and not just for one fixture object, so no two calls of SetUp()
    // get the same number.
    static int& counter() {
        static int n = 0;
        return n;
    }

    fs::path root, diskDir;
    // Optional so that it can be ended before the drive is deleted and made anew when a test
    // starts over.
    std::optional<w16testing::Harness> h;
    std::set<HWND> answeredBoxes;
};

} // namespace

TEST_F(SetupTest, InstallsEveryFileExpandedIntoTheDefaultDirectory) {
    MakeDisk();
    // Empties the log, so that the percentages collected at the end come from this run alone.
    w16testing::takeDrawnTexts();
    // Pictures of the background with the welcome dialog and of the copying box, for a look.
    fs::create_directories(fs::path(W16_BUILD_DIR) / "setup-shots");
    std::string shots = (fs::path(W16_BUILD_DIR) / "setup-shots").string();
    Answer welcome = {IDC_INSTALL, [&](HWND) {
                          h->saveScreenshot(shots + "/welcome.png", false);
                          h->queueKey(VK_RETURN);
                      }};
    Answer copying = {IDC_BAR, [&](HWND) {}};
    COLORREF done = 0, left = 0;
    copying.act = [&, shots](HWND dlg) {
        h->saveScreenshot(shots + "/copying.png", false);
        HWND bar = GetDlgItem(dlg, IDC_BAR);
        RECT rc;
        GetClientRect(bar, &rc);
        // Blue here and white at the right edge show that the bar is filled in part at that
        // moment. With 11 files the first step is 100 / 11, cut to 9%.
        done = h->clientPixel(bar, 1, 1);            // inside the first 9%
        left = h->clientPixel(bar, rc.right - 2, 1); // still to come
    };
    int r = Run(Disk(), {welcome, Enter(IDC_DESTDIR), copying, Enter(IDC_ICON)});
    EXPECT_EQ(r, 0);
    EXPECT_EQ(done, RGB(0, 0, 255));
    EXPECT_EQ(left, RGB(255, 255, 255));
    for (int i = 0; i < setup::nSetupFiles; ++i) {
        std::string name = setup::aszSetupFiles[i];
        EXPECT_EQ(ReadHost(Drive() / "QVN" / name), Content(name)) << name;
    }
    EXPECT_EQ(Record(), "C:\\QVN");
    char cwd[128];
    // Drive 3 is C. Setup leaves its current directory there in the destination.
    EXPECT_STREQ(_getdcwd(3, cwd, sizeof cwd), "C:\\QVN");

    std::vector<std::string> shown;
    // The bar repaints the same number when it is uncovered or redrawn, so neighbours that are
    // equal count once.
    for (const w16testing::DrawnText& t : w16testing::takeDrawnTexts())
        if (!t.text.empty() && t.text.back() == '%' && (shown.empty() || shown.back() != t.text))
            shown.push_back(t.text);
    // Each is files done * 100 / 11 without the fraction: 5 files give 45, 7 give 63, 10 give 90
    // and only all 11 give 100.
    std::vector<std::string> expected = {"0%",  "9%",  "18%", "27%", "36%", "45%",
                                         "54%", "63%", "72%", "81%", "90%", "100%"};
    EXPECT_EQ(shown, expected);
}

TEST_F(SetupTest, MakesEachDirectoryOfTheDestinationPath) {
    MakeDisk();
    // The entry is in small letters, with a doubled and a closing backslash. Setup must make all
    // three directories from it and still record the plain form in capitals, C:\APPS\MAIL\QVN,
    // with no backslash at the end.
    Run(Disk(), {Enter(IDC_INSTALL), TypeDest("c:\\apps\\\\mail\\qvn\\"), Enter(IDC_ICON)});
    EXPECT_EQ(ReadHost(Drive() / "apps" / "mail" / "qvn" / "VANT.DTA"), Content("VANT.DTA"));
    EXPECT_EQ(Record(), "C:\\APPS\\MAIL\\QVN");
}

TEST_F(SetupTest, ExitSetupEndsWithoutTouchingAnything) {
    MakeDisk();
    EXPECT_EQ(Run(Disk(), {Press(IDC_INSTALL, IDCANCEL)}), 0);
    EXPECT_FALSE(fs::exists(Drive() / "QVN"));
    EXPECT_EQ(Record(), "");
}

TEST_F(SetupTest, CancelInTheDestinationReturnsToTheWelcomeWithInstallChosen) {
    MakeDisk();
    // Both start as the opposite of what is expected, so the test fails if the second welcome
    // dialog does not come.
    UINT installChecked = 0, uninstallChecked = 1;
    Answer look = {IDC_INSTALL, [&](HWND dlg) {
                       installChecked = IsDlgButtonChecked(dlg, IDC_INSTALL);
                       uninstallChecked = IsDlgButtonChecked(dlg, IDC_UNINSTALL);
                       SetFocus(GetDlgItem(dlg, IDCANCEL));
                       h->queueKey(VK_SPACE);
                   }};
    EXPECT_EQ(Run(Disk(), {Enter(IDC_INSTALL), Press(IDC_DESTDIR, IDCANCEL), look}), 0);
    EXPECT_EQ(installChecked, 1u);
    EXPECT_EQ(uninstallChecked, 0u);
    EXPECT_FALSE(fs::exists(Drive() / "QVN" / "VANT.DTA"));
    EXPECT_EQ(Record(), "");
}

// When source and destination are the same directory the packed files stay as they are and nothing
// is expanded beside them. The record is still written, in capitals, though the entry was in small
// letters.
TEST_F(SetupTest, InstallingIntoTheDiskItselfCopiesNothingButRecords) {
    diskDir = Drive() / "D"; // a short name: the group commands must hold it
    MakeDisk();
    std::string disk = "c:\\d";
    Run(Disk(), {Enter(IDC_INSTALL), TypeDest(disk), Enter(IDC_ICON)});
    EXPECT_TRUE(fs::exists(Disk() / "VANT.EX_"));
    EXPECT_FALSE(fs::exists(Disk() / "VANT.EXE"));
    EXPECT_EQ(Record(), "C:\\D");
}

TEST_F(SetupTest, EveryFileThatCannotBeInstalledIsNamedAndNothingIsCalledComplete) {
    MakeDisk();
    // Kept so that the file can be put back while the first failure box is open; only then can
    // Retry succeed.
    std::string packedHelp = ReadHost(Disk() / "VANT.HL_");
    fs::remove(Disk() / "VANT.HL_");
    std::string packed = ReadHost(Disk() / "README.DO_");
    WriteHost(Disk() / "README.DO_", packed.substr(0, packed.size() / 2)); // cut in the middle
    fs::create_directories(Drive() / "QVN" / "ZEPHTB.DLL"); // a folder where a file must go
    std::string said;
    // The missing file is put back before Retry; the other two are given up with Ignore.
    Answer retry = Box('R', &said);
    // A copy of the original action. The new one calls it, and would call itself without end if it
    // went through retry.act.
    auto press = retry.act;
    retry.act = [&, press](HWND dlg) {
        WriteHost(Disk() / "VANT.HL_", packedHelp);
        press(dlg);
    };
    TakeTextLogNow();
    // Four boxes: Retry for VANT.HLP, Ignore for each of the other two, and the closing message
    // that takes the place of the completion dialog.
    Run(Disk(), {Enter(IDC_INSTALL), Enter(IDC_DESTDIR), retry, Box('I', &said), Box('I', &said),
                 Box(VK_RETURN, &said)});
    EXPECT_NE(said.find("Setup could not install VANT.HLP: it cannot be read from the disk."),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Setup could not install README.DOC: its copy on the disk is damaged."),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("ZEPHTB.DLL: a directory of that name is in the way."), std::string::npos)
        << said;
    EXPECT_NE(said.find("Quorvane is not completely installed"), std::string::npos) << said;
    EXPECT_EQ(said.find("Is Complete!"), std::string::npos) << said;
    EXPECT_EQ(ReadHost(Drive() / "QVN" / "VANT.HLP"), Content("VANT.HLP")); // the retry worked
    EXPECT_FALSE(fs::exists(Drive() / "QVN" / "README.DOC"));
    EXPECT_EQ(ReadHost(Drive() / "QVN" / "ZEPHED.EXE"), Content("ZEPHED.EXE"));
    EXPECT_EQ(Record(), "C:\\QVN");
    // A file given up must not be in the record, or a later Uninstall would treat something at
    // that name as setup's own.
    EXPECT_EQ(RecordedFiles().find("README.DOC"), std::string::npos);
    EXPECT_EQ(RecordedFiles().find("ZEPHTB.DLL"), std::string::npos);
    // Files are expanded under a temporary name first; none may be left, not even for the damaged
    // file that failed half way.
    for (const fs::directory_entry& e : fs::directory_iterator(Drive() / "QVN"))
        EXPECT_EQ(e.path().filename().string().find("~SETUP"), std::string::npos) << e.path();
}

TEST_F(SetupTest, CancelThenContinueGoesOnAndCancelThenAbortStops) {
    struct Case {
        int answer;
        bool complete;
    } cases[] = {{IDCANCEL /* Continue */, true}, {IDOK /* Abort */, false}};
    for (const Case& c : cases) {
        // Each case starts on an empty drive. The framework's own SetUp() and TearDown() enclose
        // the loop, so the calls stay paired.
        TearDown();
        SetUp();
        MakeDisk();
        // Posted and not sent, so that the message waits in the queue until the copy loop fetches
        // it, as a real press of the button would.
        auto cancel = Answer{IDC_BAR, [](HWND dlg) { PostMessage(dlg, WM_COMMAND, IDCANCEL, 0); }};
        Answer question = Press(IDOK, c.answer);
        question.absent = IDC_DESTDIR; // the abort question, not the destination dialog
        std::vector<Answer> answers = {Enter(IDC_INSTALL), Enter(IDC_DESTDIR), cancel, question};
        // After Abort setup ends without a completion dialog, so an answer for one would be left
        // over and fail the run.
        if (c.complete) answers.push_back(Enter(IDC_ICON));
        EXPECT_EQ(Run(Disk(), answers), 0);
        int copied = 0;
        for (int i = 0; i < setup::nSetupFiles; ++i)
            copied += fs::exists(Drive() / "QVN" / setup::aszSetupFiles[i]);
        if (c.complete) {
            EXPECT_EQ(copied, setup::nSetupFiles);
            EXPECT_EQ(Record(), "C:\\QVN");
        } else {
            EXPECT_GT(copied, 0);
            EXPECT_LT(copied, setup::nSetupFiles);
            // The record names what was copied, so Uninstall can take it away again.
            EXPECT_EQ(Record(), "C:\\QVN");
            for (int i = 0; i < setup::nSetupFiles; ++i)
                EXPECT_EQ(fs::exists(Drive() / "QVN" / setup::aszSetupFiles[i]),
                          RecordedFiles().find(setup::aszSetupFiles[i]) != std::string::npos)
                    << setup::aszSetupFiles[i];
        }
    }
}

TEST_F(SetupTest, TheCompletionDialogsShowTheirLines) {
    struct Case {
        int dialog;
        const char* first;
        const char* second;
    } cases[] = {{IDD_COMPLETE, "Quorvane Installation", "Is Complete!"},
                 {IDD_UNINSTALLED, "Quorvane De-Installation", "Is Complete!"},
                 {IDD_CANNOTUNINSTALL, "Can Not Uninstall", "Quorvane!"}};
    w16testing::ProgramStart start = w16testing::ProgramStart{};
    start.moduleName = "SETUP";
    // The dialogs are run without WinMain, so the program has to be registered here to give an
    // instance from which their templates can be loaded.
    HINSTANCE inst = w16testing::registerProgram(start);
    for (const Case& c : cases) {
        bool seen = false;
        h->onWait([&] {
            HWND dlg = GetActiveWindow();
            seen = h->findByText(c.first) && h->findByText(c.second) && GetDlgItem(dlg, IDC_ICON);
            h->queueKey(VK_RETURN);
        });
        // 1 is the result with which DONEDLGPROC closes the dialog; a dialog that could not be
        // made would give another value.
        EXPECT_EQ(DialogBox(inst, MAKEINTRESOURCE(c.dialog), 0, &setup::DONEDLGPROC), 1) << c.first;
        EXPECT_TRUE(seen) << c.first;
    }
}

TEST_F(SetupTest, ADestinationBreakingARuleIsRefusedWithTheRuleNamed) {
    MakeDisk();
    struct Case {
        // The last entry is 3 + 125 = 128 characters, 4 above the limit. C:QVN has a drive but no
        // root, \QVN a root but no drive, and the blank in the first would split a command line in
        // the program group.
        std::string entry;
        const char* rule;
        fs::path made; // what must not be made
    } cases[] = {
        {"C:\\My Programs\\QVN", "may not contain blanks", Drive() / "My Programs"},
        {"C:QVN", "whole path of the directory with its drive", Drive() / "QVN"},
        {"\\QVN", "whole path of the directory with its drive", Drive() / "QVN"},
        {"C:\\" + std::string(125, 'L'), "at most 124 characters", Drive() / std::string(125, 'L')},
    };
    for (const Case& c : cases) {
        std::string said;
        TakeTextLogNow();
        // After the message the destination dialog is still open; Cancel there leads back to the
        // welcome dialog, and Cancel there ends setup. All cases share one drive, as none may
        // change it.
        Run(Disk(), {Enter(IDC_INSTALL), TypeDest(c.entry), Box(VK_RETURN, &said),
                     Press(IDC_DESTDIR, IDCANCEL), Press(IDC_INSTALL, IDCANCEL)});
        EXPECT_NE(said.find(c.rule), std::string::npos) << c.entry << ": " << said;
        EXPECT_FALSE(fs::exists(c.made)) << c.entry;
        EXPECT_EQ(Record(), "") << c.entry;
    }
}

TEST_F(SetupTest, ADestinationAsLongAsTheFieldTakesInstalls) {
    MakeDisk();
    // 3 + 60 + 1 + 60 characters, exactly the limit. The same path has to fit twice into a group
    // command, so this also tries the longest commands setup has to build.
    std::string dir = "C:\\" + std::string(60, 'A') + "\\" + std::string(60, 'B'); // 124
    ASSERT_EQ(dir.size(), 124u);
    Run(Disk(), {Enter(IDC_INSTALL), TypeDest(dir), Enter(IDC_ICON)});
    EXPECT_EQ(ReadHost(Drive() / std::string(60, 'A') / std::string(60, 'B') / "VANT.EXE"),
              Content("VANT.EXE"));
    EXPECT_EQ(Record(), dir);
}

namespace {

// The same, named for what its tests look at: the group setup made in Program Manager.
class SetupWithProgmanTest : public SetupTest {};

} // namespace

TEST_F(SetupWithProgmanTest, InstallingMakesTheGroupWithItsThreeItems) {
    MakeDisk();
    EXPECT_EQ(Install(), 0);
    // The items are saved as Program Manager ends, so the group can be read only after this.
    ExitProgman();
    std::optional<std::vector<GroupItem>> g = Group();
    ASSERT_TRUE(g);
    // Must stop the test when it fails, since the lines below index three items.
    ASSERT_EQ((*g).size(), 3u);
    EXPECT_EQ((*g)[0].name, "Quorvane");
    EXPECT_EQ((*g)[0].command, "C:\\QVN\\VANT.EXE");
    EXPECT_EQ((*g)[1].name, "Read Me");
    // Two blanks before README.DOC, and the name without a path.
    EXPECT_EQ((*g)[1].command, "C:\\QVN\\ZEPHED.EXE  README.DOC");
    EXPECT_EQ((*g)[1].iconPath, "C:\\QVN\\VANTRM.ICO");
    EXPECT_EQ((*g)[2].name, "Using QVN");
    EXPECT_EQ((*g)[2].command, "C:\\QVN\\VANT.HLP");
    EXPECT_EQ((*g)[2].iconPath, "C:\\QVN\\VANTHLP.ICO");
    EXPECT_EQ(Record(), "C:\\QVN");
    EXPECT_EQ(DesktopEntries(), 3);
}

TEST_F(SetupWithProgmanTest, InstallingTwiceKeepsOneItemOfEachName) {
    MakeDisk();
    Install();
    // No answers for questions are given: the files are in the record of the first run, so setup
    // may replace them without asking. The group must then have three items, not six.
    Install();
    ExitProgman();
    std::optional<std::vector<GroupItem>> g = Group();
    ASSERT_TRUE(g);
    EXPECT_EQ((*g).size(), 3u);
}

TEST_F(SetupWithProgmanTest, UninstallRemovesFilesCompanionsGroupRecordAndDirectory) {
    MakeDisk();
    Install();
    WriteHost(Drive() / "QVN" / "VANT.GID", "help index");
    // Read-only, and not put there by setup, yet it belongs to the help file and would keep the
    // directory from being removed.
    fs::permissions(Drive() / "QVN" / "VANT.GID", fs::perms::owner_read);
    WriteHost(Drive() / "KEEP.TXT", "not ours");
    ASSERT_TRUE(fs::exists(Drive() / "WINDOWS" / "VANT.INI") ||
                fs::exists(Drive() / "windows" / "VANT.INI"));
    EXPECT_EQ(Run(Disk(), Uninstall({Enter(IDC_ICON)})), 0);
    ExitProgman();
    EXPECT_FALSE(fs::exists(Drive() / "QVN"));
    EXPECT_FALSE(Group());
    EXPECT_EQ(Record(), "");
    EXPECT_TRUE(fs::exists(Drive() / "KEEP.TXT"));
    EXPECT_EQ(DesktopEntries(), 0);
}

TEST_F(SetupWithProgmanTest, UninstallNamesAFileThatKeepsTheDirectory) {
    MakeDisk();
    Install();
    WriteHost(Drive() / "QVN" / "NOTES.TXT", "mine");
    bool named = false;
    std::string caption, texts;
    // Built by hand because Box() does not read the window's caption. Only one message box comes,
    // so the set of answered boxes is not needed.
    Answer box = {
        0, [&](HWND dlg) {
            char text[300];
            GetWindowText(dlg, text, sizeof text);
            caption = text;
            for (const w16testing::DrawnText& t : w16testing::takeDrawnTexts())
                texts += t.text + " ";
            named = texts.find("Can not remove subdirectory C:\\QVN because it contains files,") !=
                        std::string::npos &&
                    texts.find("NOTES.TXT.") != std::string::npos;
            h->queueKey(VK_RETURN);
        }};
    box.cls = "#32770MB";
    Run(Disk(), Uninstall({box, Enter(IDC_ICON)}));
    EXPECT_TRUE(named) << texts;
    EXPECT_EQ(caption, "Uninstall Error");
    EXPECT_TRUE(fs::exists(Drive() / "QVN" / "NOTES.TXT"));
    EXPECT_FALSE(fs::exists(Drive() / "QVN" / "VANT.EXE"));
}

TEST_F(SetupTest, UninstallWithoutARecordOrWithAnUnsafeOneSaysItCanNot) {
    MakeDisk();
    fs::create_directories(Drive() / "QVN");
    WriteHost(Drive() / "QVN" / "VANT.EXE", "kept");
    WriteHost(Drive() / "WINDOWS" / "VANT.DTA", "kept");
    // In turn: no record, the root of the drive, the Windows directory, a file instead of a
    // directory, and a path without a drive. VANT.DTA in C:\WINDOWS and VANT.EXE in C:\QVN have
    // names setup installs, so they would be lost if it trusted such a record.
    for (const char* value : {"", "C:\\", "C:\\WINDOWS", "C:\\QVN\\VANT.EXE", "QVN"}) {
        if (*value)
            WritePrivateProfileString("REMOVE", "RemoveFrom", value, "C:\\WINDOWS\\VANT.INI");
        bool cannot = false;
        Answer look = {IDC_ICON, [&](HWND) {
                           // All three closing dialogs have IDC_ICON, so the text has to tell
                           // which one came.
                           cannot = h->findByText("Can Not Uninstall");
                           h->queueKey(VK_RETURN);
                       }};
        EXPECT_EQ(Run(Disk(), {Press(IDC_INSTALL, IDC_UNINSTALL), Enter(IDC_INSTALL), look}), 0);
        EXPECT_TRUE(cannot) << value;
        EXPECT_EQ(ReadHost(Drive() / "QVN" / "VANT.EXE"), "kept") << value;
    }
    EXPECT_TRUE(fs::exists(Drive() / "WINDOWS" / "VANT.DTA"));
}

TEST_F(SetupTest, ASecondSetupEndsAtOnceWhileOneRuns) {
    MakeDisk();
    int second = -1;
    bool windowShown = true;
    Answer look = {IDC_INSTALL, [&](HWND) {
                       // The second copy is asked for a window list at its first wait.
                       WriteHost(root / "script.txt", "dump\n");
                       std::string out = (root / "second.txt").string();
                       std::string cmd =
                           "W16_BACKEND=headless W16_AUTOMATION=" + (root / "script.txt").string() +
                           " W16_AUTOMATION_OUT=" + out + " " + std::string(SETUP_EXE) +
                           " > /dev/null 2>&1";
                       // Runs to its end while the first setup stands still inside its wait, so
                       // the first surely holds the name. The second inherits the environment and
                       // so works on the same drive C.
                       second = std::system(cmd.c_str());
                       windowShown = ReadHost(out).find("Velmora") != std::string::npos;
                       SetFocus(GetDlgItem(GetActiveWindow(), IDCANCEL));
                       h->queueKey(VK_SPACE);
                   }};
    Run(Disk(), {look});
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(windowShown);
}

TEST_F(SetupTest, TheBuiltDiskInstallsTheSuiteByteForByteAndTheEditorRunsFromThere) {
    fs::path disk = fs::path(W16_BUILD_DIR) / "disk", suite = fs::path(W16_BUILD_DIR) / "suite";
    if (!fs::exists(disk / "SETUP.EXE")) GTEST_SKIP() << "the distribution disk is not built";
    Run(disk, {Enter(IDC_INSTALL), Enter(IDC_DESTDIR), Enter(IDC_ICON)});
    int compared = 0;
    bool runBitMissing = false;
    for (int i = 0; i < setup::nSetupFiles; ++i) {
        std::string name = setup::aszSetupFiles[i];
        if (!fs::exists(suite / name)) continue; // not built yet by its owner
        ASSERT_TRUE(fs::exists(Drive() / "QVN" / name)) << name;
        // Compared as a plain truth value, so that a failure does not print whole binaries.
        EXPECT_TRUE(ReadHost(Drive() / "QVN" / name) == ReadHost(suite / name)) << name;
        if ((name.ends_with(".EXE") || name.ends_with(".DLL")) &&
            (fs::status(Drive() / "QVN" / name).permissions() & fs::perms::owner_exec) ==
                fs::perms::none)
            runBitMissing = true;
        ++compared;
    }
    // Files that are not built are passed over, so without a lower bound an almost empty suite
    // would pass.
    EXPECT_GE(compared, 5);

    // The installed editor finds ZEPHTB.DLL beside itself and opens the read-me.
    fs::path editor = Drive() / "QVN" / "ZEPHED.EXE";
    if (!fs::exists(editor)) GTEST_SKIP() << "ZEPHED.EXE is not built";
    // The platform's file creation does not give installed programs their run bit yet.
    if (runBitMissing) fs::permissions(editor, fs::perms::owner_exec, fs::perm_options::add);
    WriteHost(root / "script.txt", "dump\n");
    std::string out = (root / "editor.txt").string();
    // Started from C:\QVN, because README.DOC is given without a path.
    std::string cmd = "cd '" + (Drive() / "QVN").string() +
                      "' && W16_BACKEND=headless W16_AUTOMATION=" + (root / "script.txt").string() +
                      " W16_AUTOMATION_OUT=" + out + " ./ZEPHED.EXE README.DOC > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(ReadHost(out).find("ZephEd - README.DOC"), std::string::npos)
        << ReadHost(out).substr(0, 400);
    if (runBitMissing)
        GTEST_SKIP() << "installed .EXE and .DLL files lack their run bit (set by hand here)";
}

TEST_F(SetupTest, AFileOfTheUsersIsReplacedOnlyWhenTheUserSaysSo) {
    MakeDisk();
    // Written before setup has run, so no record names them and both count as the user's.
    WriteHost(Drive() / "QVN" / "README.DOC", "my own notes");
    WriteHost(Drive() / "QVN" / "SETUP.EXE", "my own setup");
    std::string said;
    // README.DOC comes first in the list: keep it; SETUP.EXE: replace it.
    Run(Disk(), {Enter(IDC_INSTALL), Enter(IDC_DESTDIR), Box('N', &said), Box('Y', &said),
                 Enter(IDC_ICON)});
    EXPECT_NE(said.find("C:\\QVN\\README.DOC is already there and was not installed by Setup."),
              std::string::npos)
        << said;
    EXPECT_EQ(ReadHost(Drive() / "QVN" / "README.DOC"), "my own notes");
    EXPECT_EQ(ReadHost(Drive() / "QVN" / "SETUP.EXE"), Content("SETUP.EXE"));
    // Because the kept file is left out of the record, the second run asks about it again and
    // Uninstall leaves it. SETUP.EXE, once replaced, is recorded and treated as setup's own.
    EXPECT_EQ(RecordedFiles().find("README.DOC"), std::string::npos);

    // Installing again asks nothing about the files setup put there; the kept one is still
    // the user's, so it is asked about again.
    said.clear();
    Run(Disk(), {Enter(IDC_INSTALL), Enter(IDC_DESTDIR), Box('N', &said), Enter(IDC_ICON)});
    EXPECT_NE(said.find("README.DOC is already there"), std::string::npos) << said;
    EXPECT_EQ(said.find("SETUP.EXE is already there"), std::string::npos) << said;

    // Uninstall leaves the user's file, and says so in the directory message.
    Run(Disk(), Uninstall({Box(VK_RETURN), Enter(IDC_ICON)}));
    EXPECT_EQ(ReadHost(Drive() / "QVN" / "README.DOC"), "my own notes");
    EXPECT_FALSE(fs::exists(Drive() / "QVN" / "SETUP.EXE"));
}

TEST_F(SetupWithProgmanTest, UninstallAfterTheDirectoryWasDeletedRemovesGroupEntriesAndRecord) {
    MakeDisk();
    Install();
    ASSERT_EQ(DesktopEntries(), 3);
    // Nothing is left to delete, but the group, the desktop entries and the record still are. A
    // missing directory must count as removed, not as a record that cannot be used.
    fs::remove_all(Drive() / "QVN");
    bool complete = false;
    Answer look = {IDC_ICON, [&](HWND) {
                       complete = h->findByText("Quorvane De-Installation") != 0;
                       h->queueKey(VK_RETURN);
                   }};
    EXPECT_EQ(Run(Disk(), Uninstall({look})), 0);
    ExitProgman();
    EXPECT_TRUE(complete);
    EXPECT_FALSE(Group());
    EXPECT_EQ(DesktopEntries(), 0);
    EXPECT_EQ(Record(), "");
}

TEST_F(SetupWithProgmanTest, AnInstallCutOffDuringTheCopyCanBeUninstalled) {
    MakeDisk();
    // setup as a program of its own, ended in the middle of the copying: a folder in the
    // place of ZEPHED.EXE stops the copy with a question, and there the script has run out,
    // so the process ends at once, as if killed.
    fs::create_directories(Drive() / "QVN" / "ZEPHED.EXE");
    // The first RETURN takes Install, the second the destination C:\QVN; there is no key for the
    // question that follows.
    WriteHost(root / "cut.w16", "advance 500\nkey RETURN\nadvance 500\nkey RETURN\n");
    // MakeDisk() put made-up text under this name; here the real program is needed, as it is
    // started as a process.
    fs::copy_file(SETUP_EXE, Disk() / "SETUP.EXE", fs::copy_options::overwrite_existing);
    std::string cmd = "cd '" + Disk().string() + "' && W16_BACKEND=headless W16_CLOCK=manual " +
                      "W16_AUTOMATION=" + (root / "cut.w16").string() +
                      " W16_AUTOMATION_OUT=/dev/null ./SETUP.EXE > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Removed before counting, as the folder would pass for a copied file, and it would keep the
    // directory from being removed later.
    fs::remove(Drive() / "QVN" / "ZEPHED.EXE");
    int copied = 0;
    for (int i = 0; i < setup::nSetupFiles; ++i)
        copied += fs::exists(Drive() / "QVN" / setup::aszSetupFiles[i]);
    ASSERT_GT(copied, 0);
    ASSERT_LT(copied, setup::nSetupFiles) << "the copy was not cut off";
    // The record is there although the copy did not finish, which is what makes this Uninstall
    // possible.
    ASSERT_EQ(Record(), "C:\\QVN");
    // Uninstall has to know temporary names as well; otherwise this file would keep C:\QVN in
    // place.
    WriteHost(Drive() / "QVN" / "~SETUP07.EXE", "half a copy"); // as a kill leaves it

    bool complete = false;
    Answer look = {IDC_ICON, [&](HWND) {
                       complete = h->findByText("Quorvane De-Installation") != 0;
                       h->queueKey(VK_RETURN);
                   }};
    EXPECT_EQ(Run(Disk(), Uninstall({look})), 0);
    EXPECT_TRUE(complete);
    EXPECT_FALSE(fs::exists(Drive() / "QVN"));
    EXPECT_EQ(Record(), "");
}

namespace {

using w16testing::ChildProcess;

// Waits (at most 20 s) until the host file holds the text; its content then.
std::string AwaitText(const fs::path& file, const std::string& text, int count = 1) {
    // Returns what was read last, whether the text came or not. The output file grows, so a second
    // dump is awaited by asking for a count of 2; the first one already gave an occurrence.
    std::string content;
    for (int i = 0; i < 2000; ++i) {
        content = ReadHost(file);
        int found = 0;
        for (std::size_t at = content.find(text); at != std::string::npos;
             at = content.find(text, at + 1))
            ++found;
        if (found >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return content;
}

// A different number after a reinstall shows that a new file took the name, and that the old one
// was not written over. The running program still holds the old file, so its number cannot be
// given out again meanwhile. A missing file gives 0.
ino_t Inode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Program Manager as a program of its own, beside the one setup would start.
std::string ProgmanProgram() {
    return std::string(PROGMAN_DIR) + "/progman";
}

} // namespace

TEST_F(SetupTest, AReinstallLeavesARunningProgramItsFilesAndTheNextStartGetsTheNewOnes) {
    fs::path disk = fs::path(W16_BUILD_DIR) / "disk";
    if (!fs::exists(disk / "SETUP.EXE") || !fs::exists(disk / "ZEPHED.EX_"))
        GTEST_SKIP() << "the distribution disk is not built";
    Install(disk);
    fs::path qvn = Drive() / "QVN";
    ASSERT_TRUE(fs::exists(qvn / "ZEPHTB.DLL"));

    // The editor on the read-me, driven line by line through a pipe: it waits for each.
    fs::path pipe = root / "zephed.pipe", out = root / "zephed.out";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ChildProcess editor((qvn / "ZEPHED.EXE").string(), {"C:\\QVN\\README.DOC"},
                        {{"W16_BACKEND", "headless"},
                         {"W16_AUTOMATION", pipe.string()},
                         {"W16_AUTOMATION_OUT", out.string()}});
    ASSERT_TRUE(editor.started());
    // Opening for writing waits until the editor has opened the pipe to read. The close-on-exec
    // flag keeps the write end out of programs started later, such as Program Manager; if one held
    // it, closing it here would not end the editor's script.
    int script = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(script, 0);
    auto say = [&](const char* line) {
        return ::write(script, line, std::strlen(line)) == static_cast<ssize_t>(std::strlen(line));
    };
    ASSERT_TRUE(say("dump\n"));
    ASSERT_NE(AwaitText(out, "ZephEd - README.DOC").find("ZephEd - README.DOC"), std::string::npos);
    ino_t oldLibrary = Inode(qvn / "ZEPHTB.DLL"), oldProgram = Inode(qvn / "ZEPHED.EXE");

    Install(disk); // the same files again, over the running editor's
    EXPECT_NE(Inode(qvn / "ZEPHTB.DLL"), oldLibrary);
    EXPECT_NE(Inode(qvn / "ZEPHED.EXE"), oldProgram);
    // Linux lists a mapped file with this addition once its name is gone or belongs to another
    // file.
    std::string maps = ReadHost("/proc/" + std::to_string(editor.pid()) + "/maps");
    EXPECT_NE(maps.find("ZEPHTB.DLL (deleted)"), std::string::npos) << "still maps the old library";

    // The running editor goes on with its old files: its tool bar still answers a dump.
    ASSERT_TRUE(say("dump\n"));
    EXPECT_NE(AwaitText(out, "ZephEd - README.DOC", 2).find("ZephEd - README.DOC"),
              std::string::npos);
    ::close(script); // the end of its script ends it
    // The time-out keeps an editor that hangs from blocking the test; no value then means that it
    // is still running.
    std::optional<int> status = editor.wait(std::chrono::seconds(20));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0) << "the running editor did not survive the reinstall";

    // The next start runs the new files.
    fs::path suite = fs::path(W16_BUILD_DIR) / "suite";
    if (fs::exists(suite / "ZEPHTB.DLL"))
        EXPECT_TRUE(ReadHost(qvn / "ZEPHTB.DLL") == ReadHost(suite / "ZEPHTB.DLL"));
    WriteHost(root / "again.w16", "dump\n");
    ChildProcess next((qvn / "ZEPHED.EXE").string(), {"C:\\QVN\\README.DOC"},
                      {{"W16_BACKEND", "headless"},
                       {"W16_AUTOMATION", (root / "again.w16").string()},
                       {"W16_AUTOMATION_OUT", (root / "again.out").string()}});
    status = next.wait(std::chrono::seconds(20));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    EXPECT_NE(ReadHost(root / "again.out").find("ZephEd - README.DOC"), std::string::npos);
}

TEST_F(SetupWithProgmanTest, AHungProgramManagerIsReportedAndNothingIsCalledComplete) {
    MakeDisk();
    // Started here and not by setup, so that its process id is known for the signals. It must
    // answer before it is stopped, or setup would find none and start another.
    ChildProcess progman(ProgmanProgram(), {});
    ASSERT_TRUE(AwaitProgman());
    ::kill(progman.pid(), SIGSTOP);
    std::string said;
    TakeTextLogNow();
    Run(Disk(),
        {Enter(IDC_INSTALL), Enter(IDC_DESTDIR), Box(VK_ESCAPE, &said), Box(VK_RETURN, &said)});
    EXPECT_NE(said.find("Setup could not create the program group Quorvane: Program Manager "
                        "does not answer."),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("its program group was not created."), std::string::npos) << said;
    EXPECT_EQ(said.find("Is Complete!"), std::string::npos) << said;
    EXPECT_EQ(ReadHost(Drive() / "QVN" / "VANT.EXE"), Content("VANT.EXE"));
    EXPECT_EQ(Record(), "C:\\QVN");

    // Uninstalling while it still hangs removes the files but keeps the record for the group,
    // and a second Uninstall, once it answers, finishes.
    said.clear();
    // The record stays although the directory is gone, since it is all that tells a later
    // Uninstall that a group is left to remove.
    Run(Disk(), Uninstall({Box(VK_ESCAPE, &said), Box(VK_RETURN, &said)}));
    EXPECT_NE(said.find("Setup could not remove the program group Quorvane"), std::string::npos)
        << said;
    EXPECT_NE(said.find("Quorvane is not completely removed"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(Drive() / "QVN"));
    EXPECT_EQ(Record(), "C:\\QVN");
    ::kill(progman.pid(), SIGCONT);
    bool complete = false;
    Answer look = {IDC_ICON, [&](HWND) {
                       complete = h->findByText("Quorvane De-Installation") != 0;
                       h->queueKey(VK_RETURN);
                   }};
    Run(Disk(), Uninstall({look}));
    EXPECT_TRUE(complete);
    EXPECT_EQ(Record(), "");
}

TEST_F(SetupWithProgmanTest, AMenuOpenInProgramManagerDoesNotKeepSetupWaiting) {
    MakeDisk();
    // Program Manager opens its File menu and keeps it open for a long while: each command
    // of its script is one wait of the menu's loop, and a picture of the screen takes a
    // few milliseconds (the process is ended when the test is done).
    std::string script = "advance 100\nkey alt+f\nadvance 100\necho menu\ndump\n";
    for (int i = 0; i < 5000; ++i) // a real file: a device is refused at once
        script += "screenshot " + (root / "shot.png").string() + "\n";
    WriteHost(root / "progman.w16", script);
    fs::path out = root / "progman.out";
    ChildProcess progman(ProgmanProgram(), {},
                         {{"W16_CLOCK", "manual"},
                          {"W16_AUTOMATION", (root / "progman.w16").string()},
                          {"W16_AUTOMATION_OUT", out.string()}});
    std::string shown = AwaitText(out, "\"#32768\"");
    ASSERT_NE(shown.find("\"#32768\""), std::string::npos) << "no menu opened: " << shown;
    ASSERT_TRUE(AwaitProgman());
    // setup's group commands are answered from inside the menu's loop.
    EXPECT_EQ(Install(), 0);
    EXPECT_EQ(DesktopEntries(), 3);
    // No exit status yet means it is still running its script. Had it ended, setup would not have
    // been tested against an open menu.
    EXPECT_FALSE(progman.wait(std::chrono::milliseconds(0))) << "the menu closed too early";
}

TEST_F(SetupWithProgmanTest, AProgramManagerOfAnotherDriveCIsNotTheOneSetupTalksTo) {
    MakeDisk();
    fs::path other = root / "other";
    fs::create_directories(other);
    // The other drive C is set for this child only; setup and the probe keep the one of the test.
    ChildProcess progman(ProgmanProgram(), {}, {{"W16_DRIVE_C", other.string()}});
    // AwaitProgman() cannot be used here, as it looks in the folder of the test's own drive C. So
    // the socket file of the other one is awaited, for about 20 seconds at most.
    fs::path socket = root / "run" / "w16" / "dde" / DriveNamespace(other.string()) / "PROGMAN";
    for (int i = 0; i < 2000 && !fs::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(socket));
    EXPECT_EQ(Install(), 0); // starts a Program Manager of its own drive C
    ExitProgman();
    std::optional<std::vector<GroupItem>> g = Group();
    ASSERT_TRUE(g);
    EXPECT_EQ((*g).size(), 3u);
    // No file of the other drive may mention VANT.EXE, so no command of setup's group went to the
    // wrong Program Manager.
    for (const auto& e : fs::recursive_directory_iterator(other))
        if (e.is_regular_file())
            EXPECT_EQ(ReadHost(e.path()).find("VANT.EXE"), std::string::npos) << e.path();
    EXPECT_FALSE(progman.wait(std::chrono::milliseconds(0))) << "the other one ended";
}

TEST_F(SetupTest, AnUnusableRuntimeFolderIsNamedAndTheGroupReportedMissing) {
    if (::getuid() != 0) GTEST_SKIP() << "making a folder of another user needs root";
    MakeDisk();
    fs::path taken = root / "run" / "w16";
    fs::create_directories(taken);
    ASSERT_EQ(::chown(taken.c_str(), 65534, 65534), 0);
    std::string said;
    TakeTextLogNow();
    ::testing::internal::CaptureStderr();
    Run(Disk(),
        {Enter(IDC_INSTALL), Enter(IDC_DESTDIR), Box(VK_ESCAPE, &said), Box(VK_RETURN, &said)});
    // Ends the capture begun before the run. The folder is given back right after, ahead of the
    // checks.
    std::string stderrText = ::testing::internal::GetCapturedStderr();
    ::chown(taken.c_str(), 0, 0);
    EXPECT_NE(stderrText.find(taken.string() + " belongs to another user"), std::string::npos)
        << stderrText;
    EXPECT_NE(said.find("Setup could not create the program group Quorvane: the folder programs "
                        "talk through cannot be used"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("Is Complete!"), std::string::npos) << said;
}

TEST_F(SetupWithProgmanTest, AFullDiskIsNamedAndTheOldFilesStayWhole) {
    MakeDisk();
    Install();
    std::string old = ReadHost(Drive() / "QVN" / "VANT.EXE");
    // A good packed file with other content, so that VANT.EXE would visibly change if setup wrote
    // over the old one.
    WriteHost(Disk() / "VANT.EX_", ReadHost(Disk() / "ZEPHED.EX_")); // a new version
    // Files may grow to 3000 bytes only, as on a disk with that much room left.
    rlimit before{}, full{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    full = before;
    // Only the soft limit is lowered, so it can be raised again afterwards without special rights.
    full.rlim_cur = 3000;
    // By default this signal ends the process when a file would grow past the limit. Ignored, the
    // write fails with an error instead, which setup can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    std::string said;
    TakeTextLogNow();
    Run(Disk(), {Enter(IDC_INSTALL), Enter(IDC_DESTDIR), Box('A', &said)});
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(said.find("Setup could not install VANT.EXE: it could not be written whole (is the "
                        "disk full?)"),
              std::string::npos)
        << said;
    // The old program is whole because the new one is expanded beside it and takes its name only
    // when complete. The 3000 bytes are used up before that, so just the temporary file fails, and
    // it is removed.
    EXPECT_EQ(ReadHost(Drive() / "QVN" / "VANT.EXE"), old);
    for (const fs::directory_entry& e : fs::directory_iterator(Drive() / "QVN"))
        EXPECT_EQ(e.path().filename().string().find("~SETUP"), std::string::npos) << e.path();
    EXPECT_EQ(Record(), "C:\\QVN");
}
