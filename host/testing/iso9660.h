// An ISO 9660 image for the disc drive: the primary volume descriptor in sector 16 (the
// standard identifier at +1, the type L path table's sector at +140) and its terminator in
// 17, the type L and type M path tables, the directories' records (the directory itself and
// its parent first, then the entries by name, each identifier with its version suffix as
// recorded) and the files' contents, each in whole sectors. Paths are written as the region
// program writes them: "\DIR\SUB\NAME.EXT" (without the version), the root is "\".
//
// Build the tree, call lay_out() once, change any sector bytes a test studies (sector()),
// then place() it on a DiscDrive: each structure and file becomes a file of the drive's disc
// at its sector, so both the resident drive routines and the register-level drive read it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/hardware/disc_drive.h"

namespace psxhost {

constexpr uint32_t kIsoVolumeSector = 16;
constexpr uint32_t kIsoPathTableSector = 18;   // type L; type M follows its sectors

class IsoImage {
public:
    explicit IsoImage(std::string identifier = "CD001") : identifier_(std::move(identifier)) {}

    // A directory under an existing one ("\DATA", "\DATA\SUB").
    void add_directory(const std::string& path);
    // A file in an existing directory, its identifier recorded as NAME;version. `size` is the
    // data length recorded (default: the content's length); the content fills the sectors.
    void add_file(const std::string& path, std::vector<uint8_t> content, uint32_t version = 1);
    void add_file(const std::string& path, std::vector<uint8_t> content, uint32_t version, uint32_t size);

    // Assigns the sectors: path tables from 18, directories in path-table order after them,
    // then the files in the order added. Returns the sector after the last one used.
    uint32_t lay_out();

    struct Entry {
        std::string path;        // "\DATA\NAME.EXT" or the directory's path
        std::string identifier;  // as recorded: "NAME.EXT;1", a directory's name
        bool directory = false;
        uint32_t sector = 0;     // first sector
        uint32_t size = 0;       // recorded data length
        uint32_t number = 0;     // a directory's number in the path table (from 1)
        std::vector<uint8_t> content;
    };
    const Entry& entry(const std::string& path) const;     // a file or a directory
    uint32_t path_table_bytes() const { return path_table_bytes_; }

    // The laid-out bytes of sector n (2048), which a test may change before place().
    std::vector<uint8_t>& sector(uint32_t n);
    void place(DiscDrive& disc) const;

private:
    struct Dir {
        std::string path;
        std::string name;
        std::string parent;
        std::vector<std::string> children;   // paths of entries, in the order added
    };
    static std::string parent_of(const std::string& path);
    static std::string name_of(const std::string& path);
    std::vector<uint8_t> dir_record(const Entry& e, const std::string& identifier) const;

    std::string identifier_;
    std::map<std::string, Dir> dirs_ = {{"\\", Dir{"\\", "", "\\", {}}}};
    std::map<std::string, Entry> entries_ = {{"\\", Entry{"\\", "", true, 0, 0, 0, {}}}};
    std::vector<std::string> file_order_;
    std::vector<std::string> dir_order_;     // path-table order
    uint32_t path_table_bytes_ = 0;
    std::map<uint32_t, std::vector<uint8_t>> sectors_;   // laid-out bytes by sector
    struct Span {
        std::string name;
        uint32_t first = 0, count = 0;
    };
    std::vector<Span> spans_;                // what place() adds to the disc
};

}  // namespace psxhost
