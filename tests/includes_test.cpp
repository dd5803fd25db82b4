// Include directions: every source file of the tree includes only headers of
// the folders its own folder builds on (the rule stands in the README's
// Layout). The sources are found through the one flat include path, so a
// header is known by its name: the check finds which folder holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders of the tree as the rule knows them, by their path from the
// top; "" for what the rule does not look at.
std::string groupOf(const std::string& relative) {
  const std::string top = relative.substr(0, relative.find('/'));
  static const std::set<std::string> GROUPS = {"base",      "platform",   "engine", "catalogue",
                                               "sysconfig", "validation", "tasks",  "jni",
                                               "product",   "launcher"};
  if (GROUPS.count(top)) return top;
  // The registries' folders belong to the system configuration.
  if (top == "engn") return "sysconfig";
  if (top == "tests") return "tests";
  return "";
}

// The engine's files that tie the library together and so reach into the
// folders that build on the engine.
const std::set<std::string> ENGINE_TIES = {
    "engine/zybitcol.cpp",     // the task table
    "engine/zybiuremain.cpp",  // the silent entry
    "engine/zybisumm.cpp",     // the install summary
    "engine/zybiexp.cpp",      // the exported services
    "engine/zybure.cpp",       // the engine object: instances, profile registry, accounts
    "engine/zybiprodq.cpp",    // the product queries: owners of instances
    "engine/zybiprereq.cpp",   // the add-on prerequisites: the catalogue's lists
    "engine/zybiexec.cpp",     // the profile-registry tool: the registry's cached profiles
};

// The configuration-parameter tables, plain data that the product's stand-ins
// link as the engine does (a stand-in reads and writes parameters by them).
const std::set<std::string> PARAMETER_TABLE_HEADERS = {"sqlf_param_info.h", "zybincfg.h",
                                                       "zybincfgtables.h"};

// Which folders a folder's files may include, beside their own.
const std::map<std::string, std::set<std::string>> BUILDS_ON = {
    {"base", {}},
    {"platform", {"base"}},
    {"engine", {"base", "platform"}},
    {"catalogue", {"base", "platform", "engine"}},
    {"sysconfig", {"base", "platform", "engine", "catalogue"}},
    {"validation", {"base", "platform", "engine", "catalogue", "sysconfig"}},
    {"tasks", {"base", "platform", "engine", "catalogue", "sysconfig", "validation"}},
    {"jni", {"base", "platform", "engine", "catalogue", "sysconfig", "validation", "tasks"}},
    {"product", {"base", "platform"}},
    {"launcher", {"base", "platform", "engine"}},
};

bool mayInclude(const std::string& fromFile, const std::string& targetGroup) {
  const std::string from = groupOf(fromFile);
  if (from == targetGroup) return true;
  if (from == "engine" && ENGINE_TIES.count(fromFile) &&
      (targetGroup == "catalogue" || targetGroup == "sysconfig" || targetGroup == "validation" ||
       targetGroup == "tasks"))
    return true;
  auto rule = BUILDS_ON.find(from);
  return rule != BUILDS_ON.end() && rule->second.count(targetGroup) > 0;
}

bool isSource(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".c" || ext == ".cpp" || ext == ".h" || ext == ".hpp";
}

bool isSkipped(const std::string& relative) {
  const std::string top = relative.substr(0, relative.find('/'));
  return top.empty() || top[0] == '.' || top.compare(0, 5, "build") == 0;
}

struct Tree {
  std::vector<std::string> sources;                      // paths from the top
  std::map<std::string, std::set<std::string>> headers;  // file name -> folders holding it
};

Tree scanTree(const fs::path& root) {
  Tree tree;
  fs::recursive_directory_iterator it(root), end;
  for (; it != end; ++it) {
    const std::string relative = fs::relative(it->path(), root).string();
    if (it->is_directory() && isSkipped(relative)) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !isSource(it->path())) continue;
    tree.sources.push_back(relative);
    const std::string ext = it->path().extension().string();
    if (ext == ".h" || ext == ".hpp")
      tree.headers[it->path().filename().string()].insert(groupOf(relative));
  }
  return tree;
}

// The folders an include of `name` from `file` may reach: the file's own
// directory first (quoted includes look there), then a path from the top,
// then every folder holding a header of that name.
std::set<std::string> targetsOf(const fs::path& root, const Tree& tree, const std::string& file,
                                const std::string& name) {
  if (fs::exists(root / fs::path(file).parent_path() / name)) return {groupOf(file)};
  if (name.find('/') != std::string::npos && fs::exists(root / name)) return {groupOf(name)};
  auto found = tree.headers.find(fs::path(name).filename().string());
  return found == tree.headers.end() ? std::set<std::string>() : found->second;
}

TEST(IncludeDirections, EveryIncludeGoesWhereItsFolderMayReach) {
  const fs::path root(ZYB_SOURCE_DIR);
  const Tree tree = scanTree(root);
  ASSERT_FALSE(tree.sources.empty());
  const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
  for (const std::string& file : tree.sources) {
    const std::string from = groupOf(file);
    if (from == "tests") continue;
    if (from.empty()) {
      // A folder of sources the rule does not know yet: it needs a line in it.
      const std::string top = file.substr(0, file.find('/'));
      if (top != "tools" && top != "image" && top != "msg" && top != "scripts")
        ADD_FAILURE() << file << ": its folder has no include rule";
      continue;
    }
    std::ifstream in(root / file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::set<std::string> targets = targetsOf(root, tree, file, match[1]);
      bool allowed = targets.empty();  // a system header
      if (from == "product" && PARAMETER_TABLE_HEADERS.count(match[1])) allowed = true;
      for (const std::string& target : targets) allowed = allowed || mayInclude(file, target);
      if (!allowed)
        ADD_FAILURE() << file << ":" << number << ": includes " << match[1] << " of "
                      << *targets.begin() << ", which " << from << " does not build on";
    }
  }
}

TEST(IncludeDirections, TheRuleRefusesWhatTheLayoutForbids) {
  struct Case {
    const char* file;
    const char* target;
    bool allowed;
  };
  const Case cases[] = {
      {"engine/zybiproc.cpp", "sysconfig", false},
      {"engine/zybiproc.cpp", "platform", true},
      {"engine/zybitcol.cpp", "tasks", true},
      {"engine/zybitcol.cpp", "jni", false},
      {"sysconfig/zybikivtask.h", "tasks", false},
      {"engn/sqo/zybisqo.cpp", "engine", true},
      {"validation/zybivald.cpp", "sysconfig", true},
      {"validation/zybivald.cpp", "tasks", false},
      {"tasks/zybitaskun.cpp", "validation", true},
      {"jni/zybijevent.cpp", "tasks", true},
      {"tasks/zybitaskun.cpp", "jni", false},
      {"catalogue/zybilists.cpp", "sysconfig", false},
      {"product/libzybisys/libzybisys.cpp", "engine", false},
      {"product/libzybisys/libzybisys.cpp", "sysconfig", false},
      {"product/libzybisys/libzybisys.cpp", "platform", true},
      {"product/zybiexec/zybiexec.cpp", "base", true},
      {"platform/src/zybosse/zybosse.cpp", "engine", false},
      {"base/zybrewrite.cpp", "platform", false},
      {"engine/zybure.cpp", "tests", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mayInclude(c.file, c.target), c.allowed) << c.file << " -> " << c.target;
}

TEST(IncludeDirections, TheEnginesTiesExist) {
  for (const std::string& file : ENGINE_TIES)
    EXPECT_TRUE(fs::exists(fs::path(ZYB_SOURCE_DIR) / file)) << file;
}

}  // namespace
