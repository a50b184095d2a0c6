// Finding, checking and starting a driver file, with a fake driver that records its calls.
#include "fake_driver.h"

#include "driver_abi.h"
#include "display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Loads the fake driver itself, so that fake points at the same State the loader's calls change.
// This holds only while the loader opens the very same file, which is why Install makes a link.
class DriverLoading : public testing::Test {
  protected:
    void SetUp() override {
        // Held open until TearDown: State then outlives the loader's own unloading, and a test can
        // still read Closes after CloseGraph.
        handle = dlopen(FAKE_DRIVER, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        fake = reinterpret_cast<FakeDriver* (*)()>(dlsym(handle, "FakeDriverState"))();
        ResetFake();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd = cwd;
        dir = MakeDir();
        elsewhere = MakeDir();
        // Makes a window system seem present, without which no driver is tried. With
        // WAYLAND_DISPLAY removed, a test needs to unset only DISPLAY to take it away again.
        setenv("DISPLAY", ":fake", 1);
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override {
        // The graph goes first, while the driver file and the library are still there.
        CloseGraph();
        // Some tests move into dir or elsewhere; leaving them before they are removed keeps the
        // process out of a deleted directory.
        EXPECT_EQ(chdir(oldCwd.c_str()), 0);
        std::filesystem::remove_all(dir);
        std::filesystem::remove_all(elsewhere);
        // gtest calls TearDown even when SetUp failed, so the handle may be null.
        if (handle) dlclose(handle);
    }
    // Clears the counters and the recorded frame, then sets the three answers a working driver
    // gives. A test that starts more than once calls it to count from zero again.
    void ResetFake() {
        *fake = FakeDriver();
        fake->ServedVersion = POLYSECTION_DRIVER_ABI_VERSION;
        fake->OpenStatus = DriverOk;
        fake->NextKind = DriverKeyEnter;
    }
    static std::string MakeDir() {
        // A writable array, because mkdtemp replaces the X's in place.
        char name[] = "/tmp/polysection-drivers-XXXXXX";
        return mkdtemp(name) ? name : "";
    }
    // Puts the given file into dir under the driver's name (a link keeps it the same object).
    void Install(const std::string& target) {
        // symlink fails if the name exists, so a test that installs a second file must unlink the
        // first.
        ASSERT_EQ(symlink(target.c_str(), (dir + "/EGAVGA.BGI").c_str()), 0);
    }
    // InitGraph changes driver and mode, which are kept for the test to check. GraphResult resets
    // the result as it is read, so it is called once here and its value handed back.
    int16_t Start(const std::string& path) {
        int16_t driver = Detect, mode = 0;
        InitGraph(driver, mode, path);
        startedDriver = driver;
        startedMode = mode;
        return GraphResult();
    }

    void* handle = nullptr;
    FakeDriver* fake = nullptr;
    std::string oldCwd, dir, elsewhere;
    int16_t startedDriver = 0, startedMode = 0;
};

TEST_F(DriverLoading, StartsADriverFromTheGivenDirectory) {
    Install(FAKE_DRIVER);
    // With or without the final slash the file name must come out the same, with a single slash.
    for (std::string path : {dir, dir + "/"}) {
        SCOPED_TRACE(path);
        ResetFake();
        ASSERT_EQ(Start(path), grOk);
        EXPECT_TRUE(GraphActive());
        EXPECT_EQ(startedDriver, VGA);
        EXPECT_EQ(startedMode, VGAHi);
        EXPECT_EQ(GraphDriverFile(), dir + "/EGAVGA.BGI");
        EXPECT_EQ(fake->Opens, 1);
        EXPECT_EQ(fake->OpenWidth, 640);
        EXPECT_EQ(fake->OpenHeight, 480);
        CloseGraph();
        EXPECT_EQ(fake->Closes, 1);
        EXPECT_FALSE(GraphActive());
    }
}

TEST_F(DriverLoading, PresentsLazilyAndPassesKeysOn) {
    Install(FAKE_DRIVER);
    ASSERT_EQ(Start(dir), grOk);
    SetColor(Green);
    Line(10, 10, 20, 10);
    EXPECT_EQ(fake->Presents, 0) << "a line alone is not shown yet";

    fake->NextKind = DriverKeyChar;
    fake->NextChar = 'q';
    // The wait is what shows the picture: it presents what was drawn since the last time, then
    // passes the console descriptor on to the driver.
    GraphKey key = WaitGraphKey(7);
    EXPECT_EQ(key.Kind, KeyChar);
    EXPECT_EQ(key.Char, 'q');
    EXPECT_EQ(fake->LastConsoleFd, 7);
    EXPECT_EQ(fake->Presents, 1);
    // A frame index is y * 640 + x, so this is the point (15, 10) on the line from x = 10 to 20;
    // the one checked next lies just below it.
    EXPECT_EQ(fake->Frame[10 * 640 + 15], Green);
    EXPECT_EQ(fake->Frame[11 * 640 + 15], 0);
    EXPECT_EQ(fake->Palette[0][0] + fake->Palette[0][1] + fake->Palette[0][2], 0);

    const std::pair<int32_t, GraphKeyKind> kinds[] = {
        {DriverKeyEnter, KeyEnter},   {DriverKeyBackspace, KeyBackspace},
        {DriverKeyEscape, KeyEscape}, {DriverKeyInterrupt, KeyInterrupt},
        {DriverKeyClose, KeyClose},   {DriverKeyConsole, KeyConsole},
        {DriverKeyLost, KeyLost}};
    for (auto [driverKind, kind] : kinds) {
        fake->NextKind = driverKind;
        EXPECT_EQ(WaitGraphKey(-1).Kind, kind) << driverKind;
    }
    EXPECT_EQ(fake->Presents, 1) << "nothing new drawn, nothing shown again";

    SetBkColor(White);
    EXPECT_EQ(fake->Presents, 1) << "a new background waits for the rest of the picture";
    fake->NextKind = DriverKeyEnter;
    WaitGraphKey(-1);
    EXPECT_EQ(fake->Presents, 2);
    // The background is palette entry 0. Changing it leaves the indices in the frame alone, so the
    // line drawn earlier is still Green.
    EXPECT_EQ(fake->Palette[0][0], 255);
    EXPECT_EQ(fake->Palette[0][1], 255);
    EXPECT_EQ(fake->Palette[0][2], 255);
    EXPECT_EQ(fake->Frame[10 * 640 + 15], Green);
}

TEST_F(DriverLoading, FallsBackToTheCurrentDirectory) {
    Install(FAKE_DRIVER);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    char cwd[4096];
    // getcwd gives the path with symbolic links resolved, which may differ from dir if /tmp is a
    // link.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(Start(elsewhere), grOk);
    EXPECT_EQ(GraphDriverFile(), std::string(cwd) + "/EGAVGA.BGI");
    EXPECT_EQ(fake->Opens, 1);
}

// A pipe or a device under the driver's name is no driver file: looked past, not waited on.
TEST_F(DriverLoading, AFileThatIsNoRegularFileIsPassedOver) {
    // Nobody opens this pipe for writing, so an ordinary open for reading would block and the test
    // would hang.
    ASSERT_EQ(mkfifo((dir + "/EGAVGA.BGI").c_str(), 0600), 0);
    ASSERT_EQ(chdir(elsewhere.c_str()), 0);
    ASSERT_EQ(symlink(FAKE_DRIVER, "EGAVGA.BGI"), 0);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(Start(dir), grOk);
    EXPECT_EQ(GraphDriverFile(), std::string(cwd) + "/EGAVGA.BGI");
    EXPECT_EQ(fake->Opens, 1);
}

// A driver file that the dynamic loader keeps for good (NODELETE) keeps the name it was loaded
// under; the file after it must be loaded itself, not be taken for it.
TEST_F(DriverLoading, ADriverThatStaysLoadedIsNotTakenForTheNext) {
    ASSERT_EQ(symlink(RESIDENT_DRIVER, (dir + "/X11.BGI").c_str()), 0);
    Install(FAKE_DRIVER);
    EXPECT_EQ(Start(dir), grOk);
    // Proves that the fake was really started, beyond its file name being the one reported.
    EXPECT_EQ(fake->Opens, 1);
    EXPECT_EQ(GraphDriverFile(), dir + "/EGAVGA.BGI");
}

TEST_F(DriverLoading, MissingDriverFileIsNotFound) {
    ASSERT_EQ(chdir(elsewhere.c_str()), 0);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(Start(dir), grFileNotFound);
    EXPECT_EQ(GraphDriverFile(), std::string(cwd) + "/EGAVGA.BGI");
    // The given directory is tried before the current one, and GraphDriverFile names the last path
    // tried.
    const std::vector<std::string> looked = {dir + "/EGAVGA.BGI", std::string(cwd) + "/EGAVGA.BGI"};
    EXPECT_EQ(GraphDriverPaths(), looked);
    EXPECT_FALSE(GraphActive());
    // Start has already read the error, so this second reading finds it cleared.
    EXPECT_EQ(GraphResult(), grOk) << "reading the result resets it";
}

TEST_F(DriverLoading, FilesThatAreNoDriverAreInvalid) {
    std::ofstream(dir + "/text") << "not a driver\n";
    for (std::string target : {dir + "/text", std::string(NO_ENTRY_DRIVER)}) {
        SCOPED_TRACE(target);
        // In the first round there is nothing to remove, so the result is ignored.
        unlink((dir + "/EGAVGA.BGI").c_str());
        Install(target);
        EXPECT_EQ(Start(dir), grInvalidDriver);
        EXPECT_EQ(GraphDriverFault(), FaultContents);
        EXPECT_FALSE(GraphActive());
    }
    unlink((dir + "/EGAVGA.BGI").c_str());
    Install(FAKE_DRIVER);
    // The fake still hands out its table; only the version in it is one too high. The refusal must
    // come before Open is called.
    fake->ServedVersion = POLYSECTION_DRIVER_ABI_VERSION + 1;
    EXPECT_EQ(Start(dir), grInvalidDriver);
    EXPECT_EQ(fake->Opens, 0);
}

TEST_F(DriverLoading, DriversOthersMayChangeAreNotLoaded) {
    std::string copy = dir + "/EGAVGA.BGI";
    // A real copy, since chmod through a link would change the fake driver's own file. The copy is
    // a separate object with its own State, so the counters in fake say nothing about it.
    ASSERT_EQ(std::system(("cp '" FAKE_DRIVER "' '" + copy + "'").c_str()), 0);
    // Writable by group and others, by the group alone, and by others alone: each is enough for a
    // refusal.
    for (mode_t mode : {0666, 0664, 0646}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(copy.c_str(), mode), 0);
        EXPECT_EQ(Start(dir), grInvalidDriver);
        EXPECT_EQ(GraphDriverFile(), copy);
        EXPECT_EQ(GraphDriverFault(), FaultPermissions);
        EXPECT_FALSE(GraphActive());
    }
    ASSERT_EQ(chmod(copy.c_str(), 0644), 0);
    // Giving a file to another user takes root's rights. The mode stays 0644 here, so the owner
    // alone causes the refusal.
    if (geteuid() == 0) {
        // Somebody else's file, though nobody else may write to it.
        ASSERT_EQ(chown(copy.c_str(), 65534, 65534), 0);
        EXPECT_EQ(Start(dir), grInvalidDriver);
        EXPECT_EQ(GraphDriverFault(), FaultPermissions);
        ASSERT_EQ(chown(copy.c_str(), 0, 0), 0);
    }
    // The copy's State still has its initial values, the current version and DriverOk, so nothing
    // but the permissions stood in the way.
    EXPECT_EQ(Start(dir), grOk);
}

TEST_F(DriverLoading, DriverStatusBecomesTheResult) {
    Install(FAKE_DRIVER);
    // Two statuses are translated; those without a meaning of their own, -7 and 3, come through
    // unchanged. A positive one is a failure too, since the graph must stay inactive.
    const std::pair<int32_t, int16_t> statuses[] = {
        {DriverNoDisplay, grNotDetected}, {DriverNoMemory, grNoLoadMem}, {-7, -7}, {3, 3}};
    for (auto [status, result] : statuses) {
        fake->OpenStatus = status;
        EXPECT_EQ(Start(dir), result) << status;
        EXPECT_FALSE(GraphActive());
    }
}

// The driver's own account of what failed outlives its unloading, and belongs to that start
// only.
TEST_F(DriverLoading, DriverFailureTextIsKeptForTheMessage) {
    Install(FAKE_DRIVER);
    fake->OpenStatus = DriverFailed;
    fake->FailureText = "no window on this display";
    EXPECT_EQ(Start(dir), grError);
    EXPECT_EQ(GraphDriverFailure(), "no window on this display");
    EXPECT_EQ(GraphDriverFile(), dir + "/EGAVGA.BGI");

    fake->OpenStatus = DriverNoMemory;
    fake->FailureText = nullptr;
    // A null text gives an empty string, and the text of the failed start before it is gone.
    EXPECT_EQ(Start(dir), grNoLoadMem);
    EXPECT_EQ(GraphDriverFailure(), "");

    // A driver that finds no display says nothing worth reporting, whatever its text.
    fake->OpenStatus = DriverNoDisplay;
    fake->FailureText = "not here";
    EXPECT_EQ(Start(dir), grNotDetected);
    EXPECT_EQ(GraphDriverFailure(), "");
}

TEST_F(DriverLoading, NoWindowSystemMeansNoAdapter) {
    Install(FAKE_DRIVER);
    unsetenv("DISPLAY");
    EXPECT_EQ(Start(dir), grNotDetected);
    // The answer comes before any driver file is looked for: nothing is opened and no file is
    // named.
    EXPECT_EQ(fake->Opens, 0);
    EXPECT_EQ(GraphDriverFile(), "");
}

// The program's own directory constant names the drivers built beside the test programs; the
// window driver there finds no window system on a display nobody serves.
TEST_F(DriverLoading, WindowDriverFromTheProgramDirectorySeesNoDisplay) {
    setenv("DISPLAY", ":31999", 1);
    // The second spelling differs in case and lacks the final backslash; both must lead to the
    // same directory.
    for (const char* path : {"c:\\bp\\bgi\\", "C:\\BP\\BGI"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Start(path), grNotDetected);
        EXPECT_EQ(GraphDriverFile(), std::string(WINDOW_DRIVER_DIR) + "/EGAVGA.BGI");
    }
    unsetenv("DISPLAY");
    EXPECT_EQ(Start("c:\\bp\\bgi\\"), grNotDetected);
}

} // namespace
