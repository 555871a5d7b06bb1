#pragma once
// The general pasteboard (the system clipboard): texts by type, set and read on the main thread.
// It keeps what was last set; the backend installed at start-up hands it to the system (Qt's
// clipboard in the program). Without a backend, as in tests, it is kept here only.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace pellora::platform {

class Pasteboard {
 public:
  enum class Type { string, html };
  using Contents = std::map<Type, std::string>;

  class Backend {
   public:
    virtual ~Backend() = default;
    // Replaces the system's clipboard with the contents (empty: cleared).
    virtual void write(const Contents& contents) = 0;
  };

  static Pasteboard& general();
  static void installBackend(std::shared_ptr<Backend> backend);

  // Empties the pasteboard; call it before setting new contents.
  void clearContents();
  // Adds (or replaces) the text of one type.
  void setString(std::string text, Type type);
  std::optional<std::string> string(Type type) const;

 private:
  void publish();

  mutable std::mutex mutex_;
  Contents contents_;
};

}  // namespace pellora::platform
