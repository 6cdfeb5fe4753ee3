#include "host/testing/iso9660.h"

#include <algorithm>
#include <stdexcept>

namespace psxhost {

namespace {

void put16le(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32le(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void put32be(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}
void put16be(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}
// Both-endian fields: little-endian then big-endian.
void put32both(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put32le(b, at, v);
    put32be(b, at + 4, v);
}
void put16both(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put16le(b, at, v);
    put16be(b, at + 2, v);
}
uint32_t sectors_for(size_t bytes) { return static_cast<uint32_t>((bytes + kSectorBytes - 1) / kSectorBytes); }

}  // namespace

std::string IsoImage::parent_of(const std::string& path) {
    size_t cut = path.find_last_of('\\');
    return cut == 0 ? "\\" : path.substr(0, cut);
}

std::string IsoImage::name_of(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

void IsoImage::add_directory(const std::string& path) {
    std::string parent = parent_of(path);
    if (!dirs_.count(parent)) throw std::logic_error("iso9660: no directory " + parent);
    if (entries_.count(path)) throw std::logic_error("iso9660: already there: " + path);
    dirs_[path] = Dir{path, name_of(path), parent, {}};
    dirs_[parent].children.push_back(path);
    entries_[path] = Entry{path, name_of(path), true, 0, 0, 0, {}};
}

void IsoImage::add_file(const std::string& path, std::vector<uint8_t> content, uint32_t version) {
    uint32_t size = static_cast<uint32_t>(content.size());
    add_file(path, std::move(content), version, size);
}

void IsoImage::add_file(const std::string& path, std::vector<uint8_t> content, uint32_t version, uint32_t size) {
    std::string parent = parent_of(path);
    if (!dirs_.count(parent)) throw std::logic_error("iso9660: no directory " + parent);
    if (entries_.count(path)) throw std::logic_error("iso9660: already there: " + path);
    dirs_[parent].children.push_back(path);
    entries_[path] = Entry{path, name_of(path) + ";" + std::to_string(version), false, 0, size, 0, std::move(content)};
    file_order_.push_back(path);
}

std::vector<uint8_t> IsoImage::dir_record(const Entry& e, const std::string& identifier) const {
    size_t n = identifier.size();
    std::vector<uint8_t> r(33 + n + (n % 2 == 0 ? 1 : 0), 0);
    r[0] = static_cast<uint8_t>(r.size());
    put32both(r, 2, e.sector);
    put32both(r, 10, e.size);
    r[18] = 126;                      // recorded 2026-01-01 00:00:00, GMT offset 0
    r[19] = 1;
    r[20] = 1;
    r[25] = e.directory ? 0x02 : 0x00;
    put16both(r, 28, 1);              // volume sequence number
    r[32] = static_cast<uint8_t>(n);
    std::copy(identifier.begin(), identifier.end(), r.begin() + 33);
    return r;
}

uint32_t IsoImage::lay_out() {
    sectors_.clear();
    spans_.clear();
    // Path-table order: by level, then by parent number, then by name.
    dir_order_ = {"\\"};
    entries_["\\"].number = 1;
    for (size_t i = 0; i < dir_order_.size(); ++i) {
        std::vector<std::string> subs;
        for (const std::string& c : dirs_[dir_order_[i]].children)
            if (entries_[c].directory) subs.push_back(c);
        std::sort(subs.begin(), subs.end(), [&](const std::string& a, const std::string& b) {
            return name_of(a) < name_of(b);
        });
        for (const std::string& s : subs) {
            dir_order_.push_back(s);
            entries_[s].number = static_cast<uint32_t>(dir_order_.size());
        }
    }
    // The path tables' size, then the directories' sizes (records never cross a sector).
    path_table_bytes_ = 0;
    for (const std::string& d : dir_order_) {
        size_t l = d == "\\" ? 1 : name_of(d).size();
        path_table_bytes_ += static_cast<uint32_t>(8 + l + (l & 1));
    }
    uint32_t table_sectors = std::max<uint32_t>(1, sectors_for(path_table_bytes_));
    uint32_t next = kIsoPathTableSector + 2 * table_sectors;
    std::map<std::string, std::vector<std::string>> listed;   // directory -> children sorted by identifier
    for (const std::string& d : dir_order_) {
        std::vector<std::string> kids = dirs_[d].children;
        std::sort(kids.begin(), kids.end(), [&](const std::string& a, const std::string& b) {
            return entries_[a].identifier < entries_[b].identifier;
        });
        size_t bytes = 34 + 34, in_sector = 68;
        for (const std::string& k : kids) {
            size_t len = dir_record(entries_[k], entries_[k].identifier).size();
            if (in_sector + len > kSectorBytes) {
                bytes += kSectorBytes - in_sector;
                in_sector = 0;
            }
            bytes += len;
            in_sector += len;
        }
        Entry& e = entries_[d];
        e.sector = next;
        e.size = sectors_for(bytes) * kSectorBytes;
        next += sectors_for(bytes);
        listed[d] = std::move(kids);
    }
    for (const std::string& f : file_order_) {
        Entry& e = entries_[f];
        e.sector = next;
        next += std::max<uint32_t>(1, sectors_for(e.content.size()));
    }
    uint32_t end = next;

    // Volume descriptor and terminator.
    std::vector<uint8_t> pvd(kSectorBytes, 0), term(kSectorBytes, 0);
    pvd[0] = 1;
    std::copy(identifier_.begin(), identifier_.end(), pvd.begin() + 1);
    pvd[6] = 1;
    std::fill(pvd.begin() + 8, pvd.begin() + 72, ' ');   // system and volume identifiers
    put32both(pvd, 80, end);                              // volume space size
    put16both(pvd, 120, 1);                               // volume set size
    put16both(pvd, 124, 1);                               // volume sequence number
    put16both(pvd, 128, kSectorBytes);                    // logical block size
    put32both(pvd, 132, path_table_bytes_);
    put32le(pvd, 140, kIsoPathTableSector);
    put32be(pvd, 148, kIsoPathTableSector + table_sectors);
    std::vector<uint8_t> root = dir_record(entries_["\\"], std::string(1, '\0'));
    std::copy(root.begin(), root.end(), pvd.begin() + 156);
    pvd[881] = 1;                                         // file structure version
    term[0] = 255;
    std::copy(identifier_.begin(), identifier_.end(), term.begin() + 1);
    term[6] = 1;
    sectors_[kIsoVolumeSector] = pvd;
    sectors_[kIsoVolumeSector + 1] = term;
    spans_.push_back(Span{"iso9660:volume", kIsoVolumeSector, 2});

    // Path tables: L then M.
    std::vector<uint8_t> lt(table_sectors * kSectorBytes, 0), mt(table_sectors * kSectorBytes, 0);
    size_t at = 0;
    for (const std::string& d : dir_order_) {
        const Entry& e = entries_[d];
        std::string name = d == "\\" ? std::string(1, '\0') : name_of(d);
        uint32_t parent = entries_[dirs_[d].parent].number;
        lt[at] = mt[at] = static_cast<uint8_t>(name.size());
        put32le(lt, at + 2, e.sector);
        put32be(mt, at + 2, e.sector);
        put16le(lt, at + 6, parent);
        put16be(mt, at + 6, parent);
        std::copy(name.begin(), name.end(), lt.begin() + at + 8);
        std::copy(name.begin(), name.end(), mt.begin() + at + 8);
        at += 8 + name.size() + (name.size() & 1);
    }
    for (uint32_t s = 0; s < table_sectors; ++s) {
        sectors_[kIsoPathTableSector + s].assign(lt.begin() + s * kSectorBytes, lt.begin() + (s + 1) * kSectorBytes);
        sectors_[kIsoPathTableSector + table_sectors + s].assign(mt.begin() + s * kSectorBytes,
                                                                 mt.begin() + (s + 1) * kSectorBytes);
    }
    spans_.push_back(Span{"iso9660:path table L", kIsoPathTableSector, table_sectors});
    spans_.push_back(Span{"iso9660:path table M", kIsoPathTableSector + table_sectors, table_sectors});

    // Directories: "." (identifier byte 0) and ".." (byte 1), then the entries.
    for (const std::string& d : dir_order_) {
        const Entry& e = entries_[d];
        std::vector<uint8_t> bytes(e.size, 0);
        size_t pos = 0;
        auto put = [&](const std::vector<uint8_t>& rec) {
            if (pos % kSectorBytes + rec.size() > kSectorBytes) pos += kSectorBytes - pos % kSectorBytes;
            std::copy(rec.begin(), rec.end(), bytes.begin() + pos);
            pos += rec.size();
        };
        put(dir_record(e, std::string(1, '\0')));
        put(dir_record(entries_[dirs_[d].parent], std::string(1, '\1')));
        for (const std::string& k : listed[d]) put(dir_record(entries_[k], entries_[k].identifier));
        for (uint32_t s = 0; s < e.size / kSectorBytes; ++s)
            sectors_[e.sector + s].assign(bytes.begin() + s * kSectorBytes, bytes.begin() + (s + 1) * kSectorBytes);
        spans_.push_back(Span{"iso9660:directory " + d, e.sector, e.size / kSectorBytes});
    }
    // Files.
    for (const std::string& f : file_order_) {
        const Entry& e = entries_[f];
        uint32_t n = std::max<uint32_t>(1, sectors_for(e.content.size()));
        std::vector<uint8_t> bytes(n * kSectorBytes, 0);
        std::copy(e.content.begin(), e.content.end(), bytes.begin());
        for (uint32_t s = 0; s < n; ++s)
            sectors_[e.sector + s].assign(bytes.begin() + s * kSectorBytes, bytes.begin() + (s + 1) * kSectorBytes);
        spans_.push_back(Span{f + ";" + e.identifier.substr(e.identifier.find(';') + 1), e.sector, n});
    }
    return end;
}

const IsoImage::Entry& IsoImage::entry(const std::string& path) const {
    auto it = entries_.find(path);
    if (it == entries_.end()) throw std::logic_error("iso9660: no entry " + path);
    return it->second;
}

std::vector<uint8_t>& IsoImage::sector(uint32_t n) {
    auto it = sectors_.find(n);
    if (it == sectors_.end()) throw std::logic_error("iso9660: sector " + std::to_string(n) + " not laid out");
    return it->second;
}

void IsoImage::place(DiscDrive& disc) const {
    for (const Span& s : spans_) {
        std::vector<uint8_t> bytes;
        for (uint32_t i = 0; i < s.count; ++i) {
            const std::vector<uint8_t>& b = sectors_.at(s.first + i);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        disc.add_file(s.name, s.first, std::move(bytes));
    }
}

}  // namespace psxhost
