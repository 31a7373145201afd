#pragma once
// Where factory images come from. Each image is found by its name: first as
// NAME.bin (or NAME) in the firmware folders, beside the program and then in
// the user's data folder, then among the placeholder images built into the
// program. A placeholder is marked as such so that it never reaches a real
// chip unnoticed.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace quellor {

struct FactoryImage {
  QByteArray bytes;
  bool placeholder = false;
  QString origin;  // file path or resource path it was read from
};

// The text every generated placeholder image carries in its filler.
inline constexpr char kPlaceholderSignature[] = "QUELLOR-PLACEHOLDER-IMAGE";

class FactoryImageStore {
 public:
  virtual ~FactoryImageStore() = default;
  virtual std::optional<FactoryImage> find(const QString& name) const = 0;
};

class FirmwareImageStore final : public FactoryImageStore {
 public:
  // folders are searched in order; embedded placeholders come last when
  // useEmbedded is set.
  explicit FirmwareImageStore(QStringList folders = defaultFolders(), bool useEmbedded = true);

  // foldersFor() of the running program and the real user folder.
  static QStringList defaultFolders();
  // "firmware" beside the program, then the firmware folder installed with
  // it (<prefix>/share/quellor/firmware for a program in <prefix>/bin), then
  // userFolder (skipped when empty).
  static QStringList foldersFor(const QString& programDir, const QString& userFolder);
  // ~/.local/share/Ostrivo/Quellor/firmware: where a user puts the real
  // images without rights to the program's folder.
  static QString userFolder();

  std::optional<FactoryImage> find(const QString& name) const override;

 private:
  QStringList folders_;
  bool useEmbedded_;
};

// Images held in memory, for tests and tools.
class InMemoryImageStore final : public FactoryImageStore {
 public:
  void put(const QString& name, QByteArray bytes, bool placeholder = false) {
    images_.insert(name, FactoryImage{std::move(bytes), placeholder, name});
  }
  void remove(const QString& name) { images_.remove(name); }
  std::optional<FactoryImage> find(const QString& name) const override;

 private:
  QHash<QString, FactoryImage> images_;
};

}  // namespace quellor
