// The README against the program as it stands: every subject of the program (the list beside
// this test) is either built, its source present, or named in the README's list of what the
// program does not do yet; the picture at its top exists; the place and map data are credited.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path root = PELLORA_SOURCE_DIR;

std::string contentOf(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs of white space (line breaks of the wrapped text included) become one space.
std::string flattened(const std::string& text) {
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

// The README's section under the heading, up to the next heading of its level.
std::string section(const std::string& readme, const std::string& heading) {
  const std::size_t start = readme.find("\n## " + heading + "\n");
  if (start == std::string::npos) return {};
  const std::size_t end = readme.find("\n## ", start + 1);
  return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct Subject {
  std::string kind, name, where;
};

std::vector<Subject> subjects() {
  std::vector<Subject> all;
  std::ifstream in(root / "tests/readme/program_subjects.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Subject subject;
    std::getline(fields, subject.kind, '\t');
    std::getline(fields, subject.name, '\t');
    std::getline(fields, subject.where, '\t');
    all.push_back(subject);
  }
  return all;
}

TEST(Readme, EverySubjectIsBuiltOrNamedAsNotDoneYet) {
  const std::string notDone = flattened(section(contentOf(root / "README.md"), "What it does not do yet"));
  ASSERT_FALSE(notDone.empty());
  const std::vector<Subject> all = subjects();
  ASSERT_GT(all.size(), 80u);
  std::set<std::string> names;
  for (const Subject& subject : all) {
    EXPECT_TRUE(names.insert(subject.name).second) << "listed twice: " << subject.name;
    if (subject.kind == "built") {
      EXPECT_TRUE(fs::exists(root / subject.where)) << subject.name << ": no " << subject.where;
    } else if (subject.kind == "not-here") {
      EXPECT_NE(notDone.find(flattened(subject.where)), std::string::npos)
          << subject.name << ": the README does not say \"" << subject.where << "\"";
    } else {
      ADD_FAILURE() << subject.name << ": neither built nor not-here but " << subject.kind;
    }
  }
}

TEST(Readme, ShowsTheProgramFirstAndCreditsItsData) {
  const std::string readme = contentOf(root / "README.md");
  const std::smatch picture = [&] {
    std::smatch found;
    std::regex_search(readme, found, std::regex(R"(!\[[^\]]*\]\(([^)]+)\))"));
    return found;
  }();
  ASSERT_FALSE(picture.empty());
  EXPECT_LT(static_cast<std::size_t>(picture.position(0)), readme.find("\n## ")) << "the picture comes first";
  EXPECT_TRUE(fs::exists(root / picture.str(1).c_str())) << picture.str(1);
  const std::string credits = section(readme, "Credits");
  for (const char* credited : {"GeoNames", "Natural Earth", "ExifTool"}) {
    EXPECT_NE(credits.find(credited), std::string::npos) << credited;
  }
}

}  // namespace
