#pragma once

#include <QString>

namespace zv {

// The file-coding component that turns a coded XML file into a readable copy.
// decode() writes the copy into `workFolder` under the source's file name and
// returns true when it did.
class FileCoder {
public:
    virtual ~FileCoder() = default;

    virtual bool isAvailable() const = 0;
    virtual bool decode(const QString& sourcePath, const QString& workFolder) = 0;
};

// Stands in while no coding component is installed: it reports itself
// unavailable and decodes nothing.
class UnavailableFileCoder : public FileCoder {
public:
    bool isAvailable() const override { return false; }
    bool decode(const QString&, const QString&) override { return false; }
};

// The process-wide component; UnavailableFileCoder until another is installed.
FileCoder& fileCoder();
// Installs `coder` (not owned) and returns the previous one; nullptr restores
// the default.
FileCoder* setFileCoder(FileCoder* coder);

// "Masters/Work" under the user data folder, where coded files are decoded.
QString fileCoderWorkFolder();

} // namespace zv
