// The save flow: free names, the result box, and every way a save can fail.
#include "gif/save.h"

#ifndef _WIN32  // the file size limit of a child process
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <map>

#include "tests/gif/gif_judge.h"
#include "tests/gif/save_fixture.h"

namespace {

// Marks each listed velmori file with a content of its own.
void make_files(const std::vector<int>& digits) {
  for (int d : digits) std::ofstream("velmori" + std::to_string(d) + ".gif") << "picture " << d;
}

// The name and content of every entry in the working directory, so that comparing two snapshots
// shows a created, removed or rewritten file at once.
std::map<std::string, std::string> directory() {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::vector<std::uint8_t> bytes = file_bytes(entry.path().string());
    entries[entry.path().filename().string()] = std::string(bytes.begin(), bytes.end());
  }
  return entries;
}

// Needs a graphics mode first, as it takes the size from video. The fixed seed draws the same
// picture on each call, which lets saved files be compared byte for byte.
void random_screen() {
  std::vector<std::uint8_t> pixels = random_pixels(video.width * video.height, 3);
  for (int y = 0; y < video.height; ++y)
    for (int x = 0; x < video.width; ++x)
      put_pixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), pixels[y * video.width + x]);
}

}  // namespace

TEST_F(SaveTest, ResultBoxForEveryStatus) {
  struct Case {
    // An int, so the table can hold 9, for which both rows stay blank as they do for NoSave.
    int status;
    std::string row3, row4;
  };
  const std::string blank(30, ' ');
  const Case cases[] = {
      {NoSave, blank, blank},
      {Saved, "Image saved as velmori4.gif;  ", "Limit: 9 velmoriX.gif files.  "},
      {NamesExhausted, "9  velmoriX.gif files exist.  ", "Rename some and try again.    "},
      {OpenFailed, "Couldn't open a save file.    ", blank},
      {OutOfMemory, "Not enough memory to save.    ", blank},
      {WriteFailed, "Couldn't write to save file.  ", blank},
      {9, blank, blank},
  };
  // Each row is 35 characters for columns 23 to 57: a space, the border, 31 inside, the border, a
  // space.
  const std::string top = " \xC9" + std::string(31, '\xCD') + "\xBB ";
  const std::string side = " \xBA" + std::string(31, ' ') + "\xBA ";
  const std::string bottom = " \xC8" + std::string(31, '\xCD') + "\xBC ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    start(0x13, "q");
    // Set after start, which puts save_status back to NoSave.
    save_status = static_cast<SaveStatus>(c.status);
    std::strcpy(save_name, "velmori4.gif");
    EXPECT_EQ(show_save_result(), 'q');
    EXPECT_EQ(adapter_mode(), 3);
    for (int row = 2; row <= 5; ++row) {
      std::string line;
      for (int column = 23; column < 58; ++column) {
        line += static_cast<char>(console_char(column, row));
        EXPECT_EQ(console_attribute(column, row), 0x4D) << column << "," << row;
      }
      std::string frame = row == 2 ? top : row == 5 ? bottom : side;
      // The message starts at offset 3, which is column 26, and has exactly 30 characters with its
      // padding; a shorter text would pull the right border to the left.
      if (row == 3) frame.replace(3, 30, c.row3);
      if (row == 4) frame.replace(3, 30, c.row4);
      EXPECT_EQ(line, frame) << "row " << row;
    }
    EXPECT_EQ(console_char(22, 3), ' ');
    EXPECT_EQ(console_attribute(22, 3), 0x07) << "nothing outside the frame";
  }
}

TEST_F(SaveTest, FindFreeNameTakesTheFirstGapAndChangesNothing) {
  struct Case {
    std::vector<int> present;
    SaveStatus status;
    char digit;
  };
  const Case cases[] = {
      {{}, Saved, '1'},
      {{2, 5}, Saved, '1'},
      {{1, 2, 3}, Saved, '4'},
      {{1, 2, 3, 4, 5, 6, 7, 8}, Saved, '9'},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, NamesExhausted, 0},  // the name is not used then
  };
  for (const Case& c : cases) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
    make_files(c.present);
    const auto before = directory();
    // A digit that none of the cases expects, so a search that leaves the name alone cannot pass
    // the digit check.
    save_name[save_name_digit] = '7';
    find_free_name();
    EXPECT_EQ(save_status, c.status) << c.present.size() << " present";
    if (c.digit) {
      EXPECT_EQ(save_name[save_name_digit], c.digit) << c.present.size() << " present";
      EXPECT_STREQ(save_name + save_name_digit + 1, ".gif");
    }
    EXPECT_EQ(directory(), before);
  }
}

TEST_F(SaveTest, SuccessiveSavesFillTheGaps) {
  make_files({2, 5});
  // One key per save, for the wait after its tune; the box is not shown here.
  start(0x13, "abcd");
  random_screen();
  // With 2 and 5 taken, the free digits come in the order 1, 3, 4, 6. The picture is drawn once
  // and each save leaves its marks on it, so the files are decoded but not compared.
  for (const char* name : {"velmori1.gif", "velmori3.gif", "velmori4.gif", "velmori6.gif"}) {
    EXPECT_FALSE(exists(name));
    save_image();
    EXPECT_EQ(save_status, Saved);
    EXPECT_STREQ(save_name, name);
    DecodedGif gif;
    std::string error;
    EXPECT_TRUE(decode_gif(name, gif, error)) << name << ": " << error;
  }
  const auto files = directory();
  EXPECT_EQ(files.size(), 6u);
  EXPECT_EQ(files.at("velmori2.gif"), "picture 2");
  EXPECT_EQ(files.at("velmori5.gif"), "picture 5");
}

TEST_F(SaveTest, AllNineNamesTakenWritesNothing) {
  make_files({1, 2, 3, 4, 5, 6, 7, 8, 9});
  const auto before = directory();
  start(0x13, "k");
  random_screen();
  save_image();
  EXPECT_EQ(save_status, NamesExhausted);
  show_save_result();
  EXPECT_EQ(box_line(3), "9  velmoriX.gif files exist.  ");
  EXPECT_EQ(box_line(4), "Rename some and try again.    ");
  EXPECT_EQ(directory(), before);
  // notes() stops the machine, so the box is read first.
  EXPECT_TRUE(notes().empty());
}

TEST_F(SaveTest, UncreatableFileGivesOpenFailed) {
#ifdef _WIN32
  // A folder cannot be opened as a file there, for reading or for writing.
  std::filesystem::create_directory("velmori1.gif");
#else
  // A name that cannot be opened for reading is free, but the link leads nowhere to create it.
  std::filesystem::create_symlink(dir_ + "/missing/velmori1.gif", "velmori1.gif");
#endif
  start(0x13, "k");  // the box's key only: no tune and no key wait in the image writer
  random_screen();
  save_image();
  EXPECT_EQ(save_status, OpenFailed);
  EXPECT_STREQ(save_name, "velmori1.gif");
  show_save_result();
  EXPECT_EQ(box_line(3), "Couldn't open a save file.    ");
  EXPECT_EQ(box_line(4), std::string(30, ' '));
  EXPECT_FALSE(std::filesystem::exists("missing"));
  EXPECT_EQ(directory().size(), 1u);
#ifdef _WIN32
  EXPECT_TRUE(std::filesystem::is_empty("velmori1.gif")) << "the folder is left as it was";
#else
  EXPECT_TRUE(std::filesystem::is_symlink("velmori1.gif")) << "the link is left as it was";
#endif
  EXPECT_TRUE(notes().empty());
}

TEST_F(SaveTest, AllocationFailureGivesOutOfMemory) {
  start(0x13, "ab");
  random_screen();
  save_image();
  ASSERT_EQ(save_status, Saved);
  // An undisturbed save of the same picture supplies the bytes that the failing saves are measured
  // against.
  const std::vector<std::uint8_t> complete = file_bytes("velmori1.gif");
  std::filesystem::remove("velmori1.gif");
  for (int failing : {1, 2, 3}) {  // current_string, string_store, string_slots
    SCOPED_TRACE(failing);
    // Powers on again each turn, because notes() stopped the machine at the end of the last one.
    start(0x13, "ab");
    random_screen();
    // Armed right before the save, when the power-on and the drawing are already over.
    heap_fail_allocation(failing);
    save_image();
    EXPECT_EQ(save_status, OutOfMemory);
    // 781 is 13 bytes of header and screen descriptor plus 256 * 3 of colour table. No image
    // descriptor follows when a buffer is refused, so the trailer comes next.
    std::vector<std::uint8_t> header(complete.begin(), complete.begin() + 781);
    header.push_back(0x3B);
    EXPECT_EQ(file_bytes("velmori1.gif"), header);
    show_save_result();
    EXPECT_EQ(box_line(3), "Not enough memory to save.    ");
    EXPECT_EQ(notes(), save_tune);
    std::filesystem::remove("velmori1.gif");
  }
}

#ifndef _WIN32  // Windows has no file size limit of a process to run into
namespace {

struct LimitedSave {
  // Stays -1 when the child sent no usable report.
  int status = -1;
  std::string line;
};

// Saves and shows the box in a child process whose files cannot grow past `limit` bytes.
LimitedSave save_with_file_size_limit(rlim_t limit) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {};
  // Empties the stdio buffers, so the child inherits no pending output that could be written
  // twice.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing the child
    rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    save_image();
    show_save_result();
    // The child's save_status and console are its own copies, so the parent learns of them only
    // through the pipe, as status, colon and message line.
    std::string report = std::to_string(save_status) + ":" + box_line(3);
    ssize_t ignored = write(pipe_ends[1], report.data(), report.size());
    (void)ignored;
    // Leaves at once, without the exit handlers and the test teardown that belong to the parent.
    _exit(0);
  }
  // While the parent holds a write end, the pipe never reports its end and the loop below would
  // not finish.
  close(pipe_ends[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  close(pipe_ends[0]);
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  LimitedSave result;
  if (child < 0 || !WIFEXITED(wait_status) || report.find(':') == std::string::npos) return result;
  result.status = std::stoi(report.substr(0, report.find(':')));
  result.line = report.substr(report.find(':') + 1);
  return result;
}

}  // namespace

TEST_F(SaveTest, FullDeviceGivesWriteFailedWhereverTheWriteFails) {
  start(0x13, "abc");
  random_screen();
  save_image();
  ASSERT_EQ(save_status, Saved);
  const std::vector<std::uint8_t> complete = file_bytes("velmori1.gif");
  const rlim_t size = complete.size();
  std::filesystem::remove("velmori1.gif");
  struct Case {
    const char* where;
    rlim_t limit;
  };
  // The colour table ends at offset 781, the image descriptor takes 781 to 790, the sub-blocks
  // start at 792 after the code size byte, and the last two bytes are the terminator and the
  // trailer. A limit of 786 thus lets 5 of the descriptor's 10 bytes through.
  const Case cases[] = {
      {"in the colour table", 100},
      {"in the image descriptor", 786},
      {"in the image data", 5000},
      {"at the block terminator", size - 2},
      {"at the trailer only", size - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    random_screen();  // without the progress marks of the save before
    const LimitedSave result = save_with_file_size_limit(c.limit);
    EXPECT_EQ(result.status, WriteFailed);
    EXPECT_EQ(result.line, "Couldn't write to save file.  ");
    // The incomplete file stays under its name and holds what fitted.
    const std::vector<std::uint8_t> left = file_bytes("velmori1.gif");
    EXPECT_EQ(left, std::vector<std::uint8_t>(complete.begin(), complete.begin() + c.limit));
    // Removing the cut file lets the next child write to velmori1 again. After the last case it
    // stays, so that name is taken and the next save has to move on to velmori2.
    if (c.limit != size - 1) {
      std::filesystem::remove("velmori1.gif");
      continue;
    }
    random_screen();
    save_image();  // the next save takes the next name
    EXPECT_EQ(save_status, Saved);
    EXPECT_STREQ(save_name, "velmori2.gif");
    // The size limit bound only the child, so the parent can write the whole file, and the redrawn
    // picture gives the same bytes as the first save.
    EXPECT_EQ(file_bytes("velmori2.gif"), complete);
  }
}
#endif
