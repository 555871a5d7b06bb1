/*
 * Reads and writes the defaults dictionary as one JSON object. load() parses without exceptions,
 * renames any content that is not a JSON object to a free ".corrupt" name, and converts each
 * top-level member through fromJson. save() converts through toJson and writes to a uniquely named
 * temporary file beside the target. It then syncs and closes that file and renames it over the
 * target; each failure removes the temporary and is logged through platformLog.
 */
#include "platform/core/DefaultsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace pellora::platform {
namespace {
using nlohmann::json;

// Recurses through lists and dictionaries. Every other stored alternative becomes a JSON value
// through nlohmann's own conversion.
json toJson(const DefaultsValue& value) {
  return std::visit(
      [](const auto& stored) -> json {
        using T = std::decay_t<decltype(stored)>;
        if constexpr (std::is_same_v<T, DefaultsValue::List>) {
          json array = json::array();
          for (const auto& element : stored) array.push_back(toJson(element));
          return array;
        } else if constexpr (std::is_same_v<T, DefaultsValue::Dictionary>) {
          json object = json::object();
          for (const auto& [key, element] : stored) object[key] = toJson(element);
          return object;
        } else {
          return json(stored);
        }
      },
      value.storage());
}

// Null has no counterpart in the defaults; such entries are dropped.
std::optional<DefaultsValue> fromJson(const json& value) {
  // Nulls are dropped at any depth, so [1, null, 2] loads as a two-element list.
  switch (value.type()) {
    case json::value_t::boolean: return DefaultsValue(value.get<bool>());
    case json::value_t::number_integer: return DefaultsValue(value.get<int64_t>());
    case json::value_t::number_unsigned: {
      const auto number = value.get<uint64_t>();
      // Unsigned numbers above INT64_MAX have no int64 form and are kept as double, losing
      // precision.
      if (number > static_cast<uint64_t>(INT64_MAX)) return DefaultsValue(static_cast<double>(number));
      return DefaultsValue(static_cast<int64_t>(number));
    }
    case json::value_t::number_float: return DefaultsValue(value.get<double>());
    case json::value_t::string: return DefaultsValue(value.get<std::string>());
    case json::value_t::array: {
      DefaultsValue::List list;
      for (const auto& element : value) {
        if (auto converted = fromJson(element)) list.push_back(std::move(*converted));
      }
      return DefaultsValue(std::move(list));
    }
    case json::value_t::object: {
      DefaultsValue::Dictionary dictionary;
      for (const auto& [key, element] : value.items()) {
        if (auto converted = fromJson(element)) dictionary.emplace(key, std::move(*converted));
      }
      return DefaultsValue(std::move(dictionary));
    }
    default: return std::nullopt;
  }
}

// For path p the candidates are p.corrupt, then p.corrupt-2, p.corrupt-3 and so on, until one does
// not exist.
std::filesystem::path freeCorruptName(const std::filesystem::path& path) {
  std::filesystem::path candidate = path.string() + ".corrupt";
  for (int number = 2; std::filesystem::exists(candidate); ++number) {
    candidate = path.string() + ".corrupt-" + std::to_string(number);
  }
  return candidate;
}
}  // namespace

DefaultsValue::Dictionary DefaultsFile::load() const {
  std::ifstream in(path_, std::ios::binary);
  // A missing file is the normal first run and goes unreported; a file that exists but cannot be
  // opened is reported.
  if (!in) {
    if (std::filesystem::exists(path_)) platformLog("Cannot read the user defaults file " + path_.string());
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed text yields a discarded value, which is not an object. It takes
  // the set-aside path, as does valid JSON of another type such as an array.
  const json parsed = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) {
    const auto aside = freeCorruptName(path_);
    std::error_code error;
    // The error_code form never throws; if renaming fails, the file stays where it is and the next
    // load meets it again.
    std::filesystem::rename(path_, aside, error);
    platformLog("The user defaults file " + path_.string() + " is not a JSON object; " +
                (error ? "it could not be set aside (" + error.message() + ")" : "set aside as " + aside.string()) +
                ", starting with no stored settings");
    return {};
  }
  DefaultsValue::Dictionary values;
  for (const auto& [key, element] : parsed.items()) {
    if (auto converted = fromJson(element)) values.emplace(key, std::move(*converted));
  }
  return values;
}

bool DefaultsFile::save(const DefaultsValue::Dictionary& values) const {
  const auto fail = [&](const std::string& what) {
    platformLog("Cannot save the user defaults to " + path_.string() + ": " + what);
    return false;
  };
  std::error_code error;
  // Creates the folder first so a first save can succeed; a folder that already exists is not an
  // error.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), error);
  if (error) return fail(error.message());

  // JSON holds UTF-8 only: a text that is not (a path's name may be any bytes) is stored with its
  // bad bytes replaced; the values in memory keep theirs.
  const std::string text = toJson(DefaultsValue(values)).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  // The pid and a process-wide counter keep temporary names apart, both between saves in this
  // process and between processes writing beside the same file.
  static std::atomic<unsigned> serial{0};
  const std::string temporary =
      path_.string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  // 0600 makes the new file readable and writable by its owner only; O_TRUNC empties any leftover
  // file of the same name.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(std::strerror(errno));
  size_t written = 0;
  // write may store fewer bytes than asked or be interrupted. The loop resumes after the bytes
  // already written and retries on EINTR.
  while (written < text.size()) {
    const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      const std::string reason = std::strerror(errno);
      ::close(fd);
      ::unlink(temporary.c_str());
      return fail(reason);
    }
    written += static_cast<size_t>(count);
  }
  // Syncs before the rename so the renamed file has its content on disk. The error text is taken
  // now because close may overwrite errno.
  const bool synced = ::fsync(fd) == 0;
  const std::string syncError = synced ? "" : std::strerror(errno);
  if (::close(fd) != 0 || !synced) {
    const std::string reason = synced ? std::strerror(errno) : syncError;
    ::unlink(temporary.c_str());
    return fail(reason);
  }
  // The rename replaces the target in one step, so a reader sees the old file or the new one and
  // never a partial write. The temporary lies beside the target, on the same file system.
  if (::rename(temporary.c_str(), path_.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    return fail(reason);
  }
  return true;
}

}  // namespace pellora::platform
