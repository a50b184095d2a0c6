// The line and column of a malformed number: every kind of line end, lines longer than the
// buffer, items across a refill, from a file that can be read again and from the standard
// input, which cannot.
#include "files.h"
#include "model_bytes.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace {

using PlaceTest = ModelFileTest;

TEST(TextPlace, SplitAnywhereCountsAsWhole) {
    const std::string text = "ab\r\ncd\n\ref\r\r\ng\rh\n";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    TextPlace whole;
    AdvanceTextPlace(whole, bytes, text.size());
    EXPECT_EQ(whole.Line, 8u);
    EXPECT_EQ(whole.Column, 1u);
    for (size_t split = 0; split <= text.size(); ++split) {
        SCOPED_TRACE(split);
        TextPlace place;
        AdvanceTextPlace(place, bytes, split);
        AdvanceTextPlace(place, bytes + split, text.size() - split);
        EXPECT_EQ(place.Line, whole.Line);
        EXPECT_EQ(place.Column, whole.Column);
    }
    TextPlace open;
    AdvanceTextPlace(open, bytes, 9); // "ab\r\ncd\n\re"
    EXPECT_EQ(open.Line, 4u);
    EXPECT_EQ(open.Column, 2u);
}

struct Layout {
    const char* Name;
    std::string Bytes;
    uint64_t Line, Column;
};

// Each file fails at its item "zz".
std::vector<Layout> Layouts() {
    const std::string longLine(70000, ' ');
    std::string manyLines;
    for (int i = 0; i < 30000; ++i) manyLines += "  \r\n";
    return {
        {"CR LF", "1 solid\r\n\r\n  0 0 zz\r\n", 3, 7},
        {"LF only", "1 solid\n\n  0 0 zz\n", 3, 7},
        {"CR only", "1 solid\r\r  0 0 zz\r", 3, 7},
        {"mixed", "1\n\r\n\r0\r\n\n0 zz", 6, 3},
        {"line longer than the buffer", "1\r\n" + longLine + "zz", 2, 70001},
        {"item across the refill", "1\r\n" + std::string(65531, ' ') + "zzzzzz", 2, 65532},
        {"line end across the refill", "1\r\n" + std::string(65532, ' ') + "\r\nzz", 3, 1},
        {"many buffers of lines", "1\r\n" + manyLines + "0 zz", 30002, 3},
        // Across the pieces the pipe test writes.
        {"item across a piece", "1\r\n" + std::string(995, ' ') + "zzzzzz", 2, 996},
        {"line end across a piece", "1\r\n" + std::string(996, ' ') + "\r\nzz", 3, 1},
    };
}

void ExpectPlace(Model& model, const Layout& layout) {
    EXPECT_RUN_ERROR(
        {
            ReadVertexCount(model);
            ReadVertices(model);
        },
        106, SiteVertexNumber);
    EXPECT_TRUE(Reading.LastBad.Placed);
    EXPECT_EQ(Reading.LastBad.Place.Line, layout.Line);
    EXPECT_EQ(Reading.LastBad.Place.Column, layout.Column);
}

TEST_F(PlaceTest, FromAFile) {
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.Name);
        OpenBytes(layout.Bytes);
        ExpectPlace(model, layout);
        CloseModelFile();
    }
}

// The standard input replaced by fd for one model read from it; before is read by the
// console first, as the typed path would be. A file there is read again for the place; a
// pipe has its line ends counted as it goes.
class StdinPlaceTest : public StdinModelTest {
  protected:
    void OpenAfterConsole(int fd, const std::string& before) {
        UseAsStdin(fd);
        ByteReader& in = StdinReader();
        for (size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(PeekByte(in, SiteConsoleRead), static_cast<uint8_t>(before[i]));
            SkipByte(in);
        }
        OpenModelFile("");
    }
};

TEST_F(StdinPlaceTest, FromAFileOnStandardInputAfterTheTypedPath) {
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.Name);
        const std::string path = "\n";
        int fd = open(WriteScratchFile(path + layout.Bytes).c_str(), O_RDONLY);
        OpenAfterConsole(fd, path);
        ExpectPlace(model, layout);
        CloseModelFile();
    }
}

TEST_F(StdinPlaceTest, FromAPipeInSmallPieces) {
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.Name);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        OpenAfterConsole(ends[0], "");
        // Pieces of 1000 bytes, each once the last is taken, so that every read ends at one.
        std::thread writer([&] {
            for (size_t at = 0; at < layout.Bytes.size(); at += 1000) {
                size_t length = std::min<size_t>(1000, layout.Bytes.size() - at);
                if (write(ends[1], layout.Bytes.data() + at, length) != ssize_t(length)) break;
                for (int waiting = 1; waiting > 0 && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0;)
                    std::this_thread::yield();
            }
            close(ends[1]);
        });
        ExpectPlace(model, layout);
        CloseModelFile();
        // The reader stopped at the failure: drain so the writer can finish.
        char sink[4096];
        while (read(STDIN_FILENO, sink, sizeof sink) > 0) {
        }
        writer.join();
    }
}

} // namespace
