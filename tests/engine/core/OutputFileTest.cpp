// Files a run writes for someone: only regular files, no folders made for them, whole reports, and
// write failures kept and told.
#include "engine/core/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "engine/core/Core.h"
#include "support/ChildCheck.h"

namespace {

namespace fs = std::filesystem;
using engine::OutputFile;

// Runs OutputFile against real files in a folder under the system's temporary directory, named
// after the process id so that test processes running side by side do not share it. Refused paths
// are put through CheckWritable, Open and WriteWhole alike. Write failures are brought about in a
// child process, so that the size limit does not hold for the rest of the test run. The child
// answers with a text that is empty on success and otherwise says what went wrong.
class OutputFileTest : public ::testing::Test {
protected:
    OutputFileTest()
        : folder_(fs::temp_directory_path() / ("catgetaway-output-" + std::to_string(getpid()))) {
        // Process ids come round again, so a run that was killed may have left a folder of the
        // same name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~OutputFileTest() override { fs::remove_all(folder_); }
    fs::path folder_;
};

// Opens the file anew on each call, so it sees only what has left the writer's own buffer. A file
// that cannot be opened reads as empty, the same as an empty one.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(OutputFileTest, OnlyRegularFilesInFoldersThatExistAreWritten) {
    // Opening a FIFO for writing normally blocks until someone reads, so code that opened it
    // before checking its type could hang here.
    ASSERT_EQ(mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    fs::create_directories(folder_ / "sub");
    struct Case {
        fs::path path;
        std::string says;
    };
    const Case cases[] = {
        {"/dev/null", "/dev/null is not a regular file (it is a device)"},
        {folder_ / "fifo", (folder_ / "fifo").string() + " is not a regular file (it is a FIFO)"},
        {folder_ / "sub", (folder_ / "sub").string() + " is not a regular file (it is a folder)"},
        {folder_ / "no" / "file.txt", "the folder " + (folder_ / "no").string() + " does not exist"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(OutputFile::CheckWritable(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        OutputFile out;
        // Cleared so that the next check cannot pass on the text CheckWritable left behind.
        error.clear();
        EXPECT_FALSE(out.Open(c.path, OutputFile::Mode::Append, error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(OutputFile::WriteWhole(c.path, "{}", error)) << c.path;
    }
    // The refused path must not have created its parent folder on the way.
    EXPECT_FALSE(fs::exists(folder_ / "no"));
    struct stat info {};
    ASSERT_EQ(stat("/dev/null", &info), 0);
    // A write that puts a new file in place of the old one would turn the device into a regular
    // file, and S_ISCHR would then be false.
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device was replaced";
}

TEST_F(OutputFileTest, ReplaceEmptiesAppendKeepsAndWriteWholeLeavesNothingBehind) {
    const fs::path file = folder_ / "log.txt";
    std::string error;
    {
        OutputFile out;
        ASSERT_TRUE(out.Open(file, OutputFile::Mode::Replace, error)) << error;
        EXPECT_TRUE(out.Write("one\n"));
        // Read while the writer is still open, so closing it cannot be what brought the text to
        // the file.
        EXPECT_EQ(Read(file), "one\n") << "written at once, not buffered";
    }
    {
        OutputFile out;
        ASSERT_TRUE(out.Open(file, OutputFile::Mode::Append, error)) << error;
        EXPECT_TRUE(out.Write("two\n"));
    }
    EXPECT_EQ(Read(file), "one\ntwo\n");
    ASSERT_TRUE(OutputFile::WriteWhole(file, "whole", error)) << error;
    // The new text is shorter than the old, 5 bytes against 8, so a tail left from the old content
    // would show.
    EXPECT_EQ(Read(file), "whole");
    // A single entry in the folder means that no helper file stayed beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// As on a full disk: files may not grow beyond 100 bytes in the child that runs `body`.
std::string WithFileSizeLimit(const std::function<std::string()>& body) {
    // If the limit cannot be set, the reason becomes the child's answer, so the test fails with it
    // and does not run the body without a limit.
    return testsupport::RunInChild([&] {
        const std::string failure = testsupport::LimitFileSize(100);
        return failure.empty() ? body() : failure;
    });
}

TEST_F(OutputFileTest, AFailedWriteIsKeptAndLaterWritesAreNotTried) {
    const fs::path file = folder_ / "full.txt";
    EXPECT_EQ(WithFileSizeLimit([&]() -> std::string {
                  OutputFile out;
                  std::string error;
                  if (!out.Open(file, OutputFile::Mode::Replace, error)) return error;
                  if (!out.Write(std::string(60, 'a'))) return "the first write failed";
                  // The file holds 60 bytes and 60 more would make 120, so at most 40 of these
                  // fit. A write that is only partly done has to count as failed.
                  if (out.Write(std::string(60, 'b'))) return "a write beyond the limit succeeded";
                  // The system's text for EFBIG, the error for growing a file past its limit.
                  if (out.error() != "File too large") return "error: " + out.error();
                  if (out.Write("c")) return "a later write was tried";
                  return "";
              }),
              "");
}

TEST_F(OutputFileTest, TheRuntimesLogFileSaysWhenItCannotBeWritten) {
    const fs::path file = folder_ / "run.log";
    EXPECT_EQ(WithFileSizeLimit([&]() -> std::string {
                  engine::RuntimeOptions options;
                  options.logFile = file;
                  engine::Runtime runtime(options);
                  // Each line has at least 17 characters, so the sixth crosses 100 bytes at the
                  // latest (6 × 17 = 102) and more lines follow the failure.
                  for (int i = 0; i < 10; ++i)
                      engine::Debug::Log("line " + std::to_string(i) + " of the run");
                  // Exactly one entry is expected, although several lines came after the write
                  // that failed.
                  if (runtime.outputFailures().size() != 1)
                      return std::to_string(runtime.outputFailures().size()) + " failures noted";
                  if (runtime.outputFailures()[0] !=
                      "writing the log file " + file.string() + " failed: File too large")
                      return runtime.outputFailures()[0];
                  return "";
              }),
              "");
}

}  // namespace
