// Files written whole or not at all: each kind of output as other tools treat it, and the
// signals that leave no hidden file behind. Every node is made in a folder of the test's own.
#include "platform/partial_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32  // FIFOs, device nodes, symlinks and signals: the history's tests cover Windows
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/killed_writer.h"
#include "tests/scratch_directory.h"
#include "tests/support.h"

namespace {

using PartialFileTest = ScratchDirectory;

// The full course of a file: create, write, commit. The first step that fails skips the rest and
// leaves its reason in `error`; the file is then discarded uncommitted as it goes out of scope.
bool write_whole(const std::string& path, const std::string& text, std::string& error) {
  PartialFile file;
  return file.create(path, error) && file.write(text.data(), text.size(), error) && file.commit(error);
}

// The type bits of the name itself: lstat does not follow a symlink, so a link replaced by a plain
// file would show. 0 means there is nothing of that name.
mode_t kind_of(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

}  // namespace

TEST_F(PartialFileTest, EachKindOfOutputIsWrittenAsOtherToolsWriteIt) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;
    bool needs_root;
    // A plain function pointer, so the lambdas capture nothing and get the folder as their
    // argument.
    void (*make)(const std::string& dir);  // the output "out", and whatever it names
    bool written;                           // whether the write succeeds
    mode_t kind_after;                      // of "out" itself
    std::vector<std::string> names_after;   // no hidden file, whatever happened
  };
  // A link must stay a link while its target gets the text, even when the target does not exist
  // yet. FIFOs and devices must stay the nodes they are, since a rename over them would put a
  // plain file in their place. A folder cannot be written, and the full device refuses the bytes.
  const Case cases[] = {
      {"nothing yet", false, [](const std::string&) {}, true, S_IFREG, {"out"}},
      {"a plain file", false, [](const std::string& d) { std::ofstream(d + "/out") << "old"; }, true, S_IFREG, {"out"}},
      {"a symlink to a file", false,
       [](const std::string& d) {
         std::ofstream(d + "/target") << "old";
         std::filesystem::create_symlink("target", d + "/out");
       },
       true, S_IFLNK, {"out", "target"}},
      {"a symlink to nothing yet", false, [](const std::string& d) { std::filesystem::create_symlink("target", d + "/out"); },
       true, S_IFLNK, {"out", "target"}},
      {"a folder", false, [](const std::string& d) { std::filesystem::create_directory(d + "/out"); }, false, S_IFDIR,
       {"out"}},
      {"a FIFO", false, [](const std::string& d) { ASSERT_EQ(::mkfifo((d + "/out").c_str(), 0600), 0); }, true, S_IFIFO,
       {"out"}},
      {"a character device that takes all", true,
       [](const std::string& d) { ASSERT_EQ(::mknod((d + "/out").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0); }, true,
       S_IFCHR, {"out"}},
      {"a character device that is full", true,
       [](const std::string& d) { ASSERT_EQ(::mknod((d + "/out").c_str(), S_IFCHR | 0600, makedev(1, 7)), 0); }, false,
       S_IFCHR, {"out"}},
  };
  // More than a Linux pipe holds by default (65536 bytes), so the FIFO's writer cannot finish
  // unless the reader takes the data meanwhile.
  const std::string text(100000, 'n');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && !root) {
      std::printf("skipped \"%s\": mknod needs root\n", c.name);
      continue;
    }
    // Each case starts from an empty folder, because names() is compared with the whole list
    // expected.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    c.make(dir);
    const std::string out = file("out");
    std::string read;
    std::thread reader;
    // The reader has to run before the write starts: opening a FIFO for writing normally waits
    // until someone opens it for reading.
    if (kind_of(out) == S_IFIFO) reader = std::thread([&] { read = file_contents(out); });
    std::string error;
    EXPECT_EQ(write_whole(out, text, error), c.written) << error;
    if (!c.written) {
      EXPECT_NE(error.find(" " + out + ": "), std::string::npos) << error;
    }
    if (reader.joinable()) {
      // Only after the join may this thread look at `read`, which the reader fills.
      reader.join();
      EXPECT_EQ(read, text) << "what the FIFO's reader got";
    }
    EXPECT_EQ(kind_of(out), c.kind_after);
    // Reading back is for plain files and links, where the link leads to its target. Opening the
    // FIFO again would wait for a writer that never comes.
    if (c.kind_after == S_IFREG || c.kind_after == S_IFLNK) {
      EXPECT_EQ(file_contents(out), text);
    }
    EXPECT_EQ(names(), c.names_after);
    EXPECT_EQ(written_in_place(out), c.kind_after == S_IFIFO || c.kind_after == S_IFCHR);
  }
}

TEST_F(PartialFileTest, AReplacedFileKeepsItsModeAndANewOneTakesTheUmasks) {
  std::ofstream(file("kept")) << "old";
  // 0600 differs from what a usual umask gives a new file (0666 with 022 taken off is 0644), so a
  // mode that was not carried over shows.
  ASSERT_EQ(::chmod(file("kept").c_str(), 0600), 0);
  std::string error;
  ASSERT_TRUE(write_whole(file("kept"), "new", error)) << error;
  ASSERT_TRUE(write_whole(file("new"), "new", error)) << error;
  // The umask can be read only by setting another, so it is put back at once.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  struct stat kept {}, made {};
  ASSERT_EQ(::stat(file("kept").c_str(), &kept), 0);
  ASSERT_EQ(::stat(file("new").c_str(), &made), 0);
  EXPECT_EQ(kept.st_mode & 07777, 0600u);
  EXPECT_EQ(made.st_mode & 07777, 0666u & ~mask);
}

TEST_F(PartialFileTest, ARenameThatFailsLeavesNothingBeside) {
  PartialFile partial;
  std::string error;
  ASSERT_TRUE(partial.create(file("out"), error)) << error;
  ASSERT_TRUE(partial.write("whole", 5, error)) << error;
  // Made after create, so that the target looks free at first and only the rename in commit meets
  // the folder.
  std::filesystem::create_directories(file("out/inside"));  // a folder took the name meanwhile
  EXPECT_FALSE(partial.commit(error));
  EXPECT_EQ(error.rfind("cannot rename to " + file("out") + ": ", 0), 0u) << error;
  // The hidden file that held the text is gone, and the folder that took the name stays.
  EXPECT_EQ(names(), std::vector<std::string>{"out"});
}

TEST_F(PartialFileTest, AFileInPlaceDiscardedWritesNothingThere) {
  ASSERT_EQ(::mkfifo(file("out").c_str(), 0600), 0);
  // A value the reader must overwrite, so that an empty result proves it got to the end of the
  // FIFO and read nothing.
  std::string read = "unread";
  std::thread reader([&] { read = file_contents(file("out")); });
  {
    // The inner scope destroys the file before the join. The reader sees the end only once the
    // writing side is closed, so joining while the file is still open would wait for ever.
    PartialFile partial;
    std::string error;
    ASSERT_TRUE(partial.create(file("out"), error)) << error;
    ASSERT_TRUE(partial.write("half", 4, error)) << error;
  }  // never committed
  reader.join();
  EXPECT_EQ(read, "");
  EXPECT_EQ(kind_of(file("out")), static_cast<mode_t>(S_IFIFO)) << "never removed";
}

// A child killed while it writes.
TEST_F(PartialFileTest, AnEndingSignalRemovesTheHiddenFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    // This runs in the child, where a failed expectation would not reach the test. If a step
    // fails, it returns without waiting, the child exits by itself, and killed_while_writing gives
    // false.
    const auto write = [this](const std::function<void()>& wait_here) {
      PartialFile partial;
      std::string error;
      if (partial.create(file("out"), error) && partial.write("half", 4, error)) wait_here();
    };
    // Runs in the test's own process while the child waits. The one name is the hidden file, as
    // "out" appears only with a commit.
    const auto while_written = [this] { EXPECT_EQ(names().size(), 1u) << "the hidden file, while it is written"; };
    EXPECT_TRUE(killed_while_writing(signal, write, while_written));
    // The killed child runs no destructors, so the signal handler must have removed the file. The
    // next signal's count of one also relies on this empty folder.
    EXPECT_TRUE(names().empty());
  }
}
#endif
