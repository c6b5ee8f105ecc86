// The layering of the source folders: each includes only from itself and the folders below it,
// as the top CMakeLists.txt lays them out. A new folder has to be given its place here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each folder and what it may include from, itself among them.
const std::map<std::string, std::set<std::string>>& layers() {
  static const std::set<std::string> pc = {"platform"}, kit = {"host", "platform"};
  static const std::set<std::string> engine = {"fractal", "gif", "graphics", "platform"};
  static const std::map<std::string, std::set<std::string>> allowed = {
      {"platform", pc},
      {"png", {"png"}},  // PNG files through zlib, for the dumps and the posters
      {"host", kit},
      {"graphics", {"graphics", "platform"}},
      {"gif", {"gif", "graphics", "platform"}},
      {"fractal", engine},
      {"screens", {"screens", "fractal", "gif", "graphics", "platform"}},
      {"dialogues", {"dialogues", "screens", "fractal", "gif", "graphics", "platform"}},
      {"shell", {"shell", "dialogues", "screens", "fractal", "gif", "graphics", "platform"}},
      {"render", {"render", "png", "fractal", "gif", "graphics", "platform"}},
      // The atlas: posters' engine in a window of the host kit's.
      {"explore", {"explore", "render", "png", "host", "fractal", "gif", "graphics", "platform"}},
      // The back ends: the emulated PC and the host kit.
      {"headless", {"headless", "png", "host", "platform"}},
      {"window", {"window", "host", "platform"}},
      {"win32", {"win32", "host", "platform"}},
      {"browser", {"browser", "host", "platform"}},
  };
  return allowed;
}

// The atlas's entries on the SDL window and the page, which put it on the back end.
const std::map<std::string, std::set<std::string>> front_end_entries = {
    {"browser/explore_page.cpp", {"explore"}},
};

bool entry_may_use(const std::string& file, const std::string& folder) {
  auto entry = front_end_entries.find(file);
  return entry != front_end_entries.end() && entry->second.count(folder);
}

// The folder named by each `#include "folder/..."` of a file.
std::set<std::string> included_folders(const fs::path& file) {
  std::ifstream in(file);
  std::set<std::string> folders;
  const std::string lead = "#include \"";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(lead, 0) != 0) continue;
    std::size_t slash = line.find('/', lead.size());
    if (slash != std::string::npos) folders.insert(line.substr(lead.size(), slash - lead.size()));
  }
  return folders;
}

TEST(Layering, EachFolderIncludesOnlyFromItselfAndTheFoldersBelowIt) {
  const fs::path root = VELMORIX_SOURCE_DIR;
  int files = 0;
  for (const auto& [folder, allowed] : layers()) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      ++files;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      for (const std::string& used : included_folders(entry.path()))
        if (layers().count(used) && !allowed.count(used) && !entry_may_use(file, used))
          ADD_FAILURE() << fs::relative(entry.path(), root).string() << " includes from " << used << "/, above "
                        << folder << "/";
    }
  }
  EXPECT_GT(files, 100) << "the source tree was not found at " << root;
}

// Every folder of the tree with C++ sources of its own has its place above.
TEST(Layering, EveryFolderWithSourcesHasItsPlace) {
  const std::set<std::string> outside = {"tests", "tools", "bench", "build", "cmake", "scripts", "docs", "data",
                                         "installer"};
  for (const auto& entry : fs::directory_iterator(VELMORIX_SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name[0] == '.' || outside.count(name) || name.rfind("build", 0) == 0) continue;
    bool sources = false;
    for (const auto& file : fs::directory_iterator(entry.path()))
      sources = sources || file.path().extension() == ".cpp" || file.path().extension() == ".h";
    if (sources) {
      EXPECT_TRUE(layers().count(name)) << name << "/ has no place in the layering";
    }
  }
}

}  // namespace
