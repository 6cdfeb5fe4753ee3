#include "host/hardware/disc_drive.h"

#include <algorithm>
#include <cstring>

#include "guest/resident.h"

namespace psxhost {

namespace {

constexpr uint32_t kLeadIn = 150;          // sector 0 is 00:02:00
constexpr uint32_t kWholeSectorWords = kSectorBytes / 4;

uint8_t to_bcd(uint32_t v) { return static_cast<uint8_t>(((v / 10 % 10) << 4) | (v % 10)); }
uint32_t from_bcd(uint8_t b) { return (b >> 4) * 10u + (b & 15u); }

uint32_t sectors_for(size_t bytes) {
    return std::max<uint32_t>(1, static_cast<uint32_t>((bytes + kSectorBytes - 1) / kSectorBytes));
}

void put32(std::vector<uint8_t>& v, size_t at, uint32_t w) {
    for (unsigned i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(w >> (8 * i));
}

std::array<uint8_t, 3> pos_at(Host& h, uint32_t addr) {
    return {static_cast<uint8_t>(h.read8(addr)), static_cast<uint8_t>(h.read8(addr + 1)),
            static_cast<uint8_t>(h.read8(addr + 2))};
}

}  // namespace

uint32_t cd_sector_of(const std::array<uint8_t, 3>& pos) {
    return (from_bcd(pos[0]) * 60 + from_bcd(pos[1])) * 75 + from_bcd(pos[2]) - kLeadIn;
}

std::array<uint8_t, 3> cd_pos_of(uint32_t sector) {
    const uint32_t n = sector + kLeadIn;
    return {to_bcd(n / 4500), to_bcd(n / 75 % 60), to_bcd(n % 75)};
}

std::vector<uint8_t> stream_frame(const std::vector<StreamRecord>& records, uint16_t end_mark) {
    std::vector<uint8_t> out;
    for (const StreamRecord& r : records) {
        const size_t payload = (r.payload.size() + 1) & ~size_t{1};
        const size_t halfwords = (4 + payload) / 2;
        out.push_back(static_cast<uint8_t>(halfwords));
        out.push_back(static_cast<uint8_t>(halfwords >> 8));
        out.push_back(r.opcode);
        out.push_back(r.param);
        out.insert(out.end(), r.payload.begin(), r.payload.end());
        if (payload != r.payload.size()) out.push_back(0);
    }
    out.insert(out.end(), {0, 0, static_cast<uint8_t>(end_mark), static_cast<uint8_t>(end_mark >> 8)});
    return out;
}

std::vector<uint8_t> file_pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7 + i / 2048);
    return v;
}

std::vector<uint8_t> scene_file(const SceneFile& f) {
    const uint32_t install_sector = f.install.empty() ? 0 : 1;
    const uint32_t data_sector = 1 + (f.install.empty() ? 0 : sectors_for(f.install.size()));
    std::vector<uint8_t> out(size_t{kSectorBytes} * data_sector, 0);
    put32(out, 0x00, install_sector);
    put32(out, 0x04, static_cast<uint32_t>(f.install.size()));
    put32(out, 0x10, data_sector);
    put32(out, 0x14, static_cast<uint32_t>(f.data.size()));
    put32(out, 0x18, f.hdr_word);
    put32(out, 0x1C, f.flags);
    put32(out, 0x20, f.frame_limit);
    std::copy(f.install.begin(), f.install.end(), out.begin() + kSectorBytes);
    out.insert(out.end(), f.data.begin(), f.data.end());
    return out;
}

// ---- the disc ----

void DiscDrive::add_file(const std::string& name, uint32_t sector, std::vector<uint8_t> bytes) {
    File f;
    f.name = name;
    f.sector = sector;
    f.bytes = std::move(bytes);
    files_[name] = std::move(f);
}

uint32_t DiscDrive::add_stream_file(const std::string& name, uint32_t sector,
                                    const std::vector<std::vector<uint8_t>>& frames, uint32_t lead) {
    return lay_out_stream(name, sector, frames, lead, nullptr);
}

uint32_t DiscDrive::add_movie_file(const std::string& name, uint32_t sector, const std::vector<MovieFrame>& frames,
                                   uint32_t lead) {
    std::vector<std::vector<uint8_t>> data;
    for (const MovieFrame& m : frames) data.push_back(m.data);
    return lay_out_stream(name, sector, data, lead, &frames);
}

uint32_t DiscDrive::lay_out_stream(const std::string& name, uint32_t sector,
                                   const std::vector<std::vector<uint8_t>>& frames, uint32_t lead,
                                   const std::vector<MovieFrame>* movie) {
    File f;
    f.name = name;
    f.sector = sector;
    f.stream = true;
    f.bytes.assign(size_t{kSectorBytes} * lead, 0);
    for (uint32_t i = 0; i < frames.size(); ++i) {
        const uint32_t n = sectors_for(kStreamHeaderBytes + frames[i].size());
        const uint32_t first = sector + static_cast<uint32_t>(f.bytes.size() / kSectorBytes);
        std::vector<uint8_t> slot(size_t{kSectorBytes} * n, 0);
        put32(slot, 0, i);
        put32(slot, 4, static_cast<uint32_t>(frames[i].size()));
        put32(slot, 8, movie != nullptr ? (*movie)[i].number : n);
        put32(slot, 12, first);
        if (movie != nullptr) put32(slot, 16, (*movie)[i].width | uint32_t{(*movie)[i].height} << 16);
        std::copy(frames[i].begin(), frames[i].end(), slot.begin() + kStreamHeaderBytes);
        f.bytes.insert(f.bytes.end(), slot.begin(), slot.end());
        f.frame_sectors.push_back(first);
        f.frame_lengths.push_back(n);
        f.frame_numbers.push_back(movie != nullptr ? (*movie)[i].number : i);
    }
    const uint32_t size = static_cast<uint32_t>(f.bytes.size());
    files_[name] = std::move(f);
    return size;
}

const DiscDrive::File* DiscDrive::file(const std::string& name) const {
    auto it = files_.find(name);
    return it == files_.end() ? nullptr : &it->second;
}

std::vector<uint8_t> DiscDrive::sector(uint32_t n) const {
    std::vector<uint8_t> out(kSectorBytes, 0);
    for (const auto& [name, f] : files_) {
        if (n < f.sector || n - f.sector >= sectors_for(f.bytes.size())) continue;
        const size_t from = size_t{n - f.sector} * kSectorBytes;
        const size_t len = std::min<size_t>(kSectorBytes, f.bytes.size() > from ? f.bytes.size() - from : 0);
        std::copy_n(f.bytes.begin() + static_cast<std::ptrdiff_t>(from), len, out.begin());
        break;
    }
    return out;
}

uint32_t DiscDrive::end_sector() const {
    uint32_t end = 0;
    for (const auto& [name, f] : files_) end = std::max(end, f.sector + sectors_for(f.bytes.size()));
    return end;
}

// ---- records ----

Recorded<uint32_t> DiscDrive::issued() const {
    Recorded<uint32_t> v{"accepted drive commands"};
    for (const CdCommand& c : commands) {
        if (c.accepted) v.push_back(c.cmd);
    }
    return v;
}

uint32_t DiscDrive::count(uint32_t cmd) const {
    return static_cast<uint32_t>(std::count_if(commands.begin(), commands.end(), [cmd](const CdCommand& c) { return c.cmd == cmd; }));
}

uint32_t DiscDrive::lost() const {
    return static_cast<uint32_t>(std::count_if(deliveries.begin(), deliveries.end(), [](const SectorDelivery& d) { return d.routine == 0; }));
}

// ---- commands and sector reads ----

void DiscDrive::command(Host& h, bool waited) {
    CdCommand c;
    c.cmd = h.arg(0);
    c.param = h.arg(1);
    c.result = h.arg(2);
    c.waited = waited;
    c.cycle = h.cycles();
    if (c.param != 0) {
        for (uint32_t i = 0; i < 4; ++i) c.bytes[i] = static_cast<uint8_t>(h.read8(c.param + i));
    }
    auto refused = refuse.find(c.cmd);
    c.accepted = refused == refuse.end() || refused->second == 0;
    if (!c.accepted) --refused->second;
    commands.push_back(c);
    h.ret(c.accepted ? 1 : 0);
    if (!c.accepted) return;

    const bool needs_param = c.cmd == 2 || c.cmd == 6 || c.cmd == 13 || c.cmd == 14 || c.cmd == 21;
    if (needs_param && c.param == 0) {
        h.fault("drive command " + std::to_string(c.cmd) + " without its parameter block");
        return;
    }
    const std::array<uint8_t, 3> pos{c.bytes[0], c.bytes[1], c.bytes[2]};
    switch (c.cmd) {
        case 2:
            target = cd_sector_of(pos);
            break;
        case 6:
            target = cd_sector_of(pos);
            start_read(h);
            break;
        case 9:
            reading = false;
            streaming = false;
            ++generation_;
            break;
        case 11:
        case 12:
            break;
        case 13:
            filter = {c.bytes[0], c.bytes[1]};
            break;
        case 14:
            mode = c.bytes[0];
            break;
        case 16:
            if (c.result != 0) {
                const auto at = cd_pos_of(head);
                const uint8_t report[8] = {at[0], at[1], at[2], 0, 0, 0, 0, 0};
                h.write_bytes(c.result, report, sizeof report);
            }
            break;
        case 21:
            reading = false;
            ++generation_;
            target = head = cd_sector_of(pos);
            break;
        case 27:
            start_read(h);
            break;
        default:
            h.fault("drive command " + std::to_string(c.cmd) + " is not modelled");
            break;
    }
}

void DiscDrive::start_read(Host& h) {
    reading = true;
    streaming = false;
    const uint64_t generation = ++generation_;
    head = target;
    const uint64_t at = h.cycles() + read_start_cycles;
    h.schedule(at, [self = shared_from_this(), &h, generation, at] { self->sector_due(h, generation, at); });
}

// A sector of the running read comes due: it is posted as the drive's interrupt, and the
// next one is scheduled.
void DiscDrive::sector_due(Host& h, uint64_t generation, uint64_t at) {
    if (generation != generation_ || !reading) return;
    const uint32_t n = head;
    h.post_interrupt(
        [self = shared_from_this(), &h, n] {
            self->ready_ = self->sector(n);
            self->have_ready_ = true;
            self->deliveries.push_back(SectorDelivery{n, self->ready_routine, h.cycles()});
            return self->ready_routine;
        },
        1);
    ++head;
    const uint64_t next = at + std::max<uint64_t>(1, sector_cycles);
    h.schedule(next, [self = shared_from_this(), &h, generation, next] { self->sector_due(h, generation, next); });
}

void DiscDrive::get_sector(Host& h) {
    if (!have_ready_) {
        h.fault("res_cd_get_sector: no sector has been delivered");
        return;
    }
    uint32_t words = h.arg(1);
    if (words == 0 || words > kWholeSectorWords) words = kWholeSectorWords;
    h.write_bytes(h.arg(0), ready_.data(), size_t{words} * 4);
}

void DiscDrive::fill_record(Host& h, uint32_t rec, const File& f) {
    const auto pos = cd_pos_of(f.sector);
    const uint8_t head_bytes[4] = {pos[0], pos[1], pos[2], 0};
    h.write_bytes(rec, head_bytes, 4);
    h.write32(rec + 4, static_cast<uint32_t>(f.bytes.size()));
    uint8_t name[16] = {};
    std::memcpy(name, f.name.data(), std::min<size_t>(f.name.size(), 15));
    h.write_bytes(rec + 8, name, sizeof name);
}

// ---- streamed reads ----

void DiscDrive::start_stream(Host& h) {
    if (refuse_stream_start != 0) {
        --refuse_stream_start;
        h.ret(0);
        return;
    }
    h.ret(1);
    stream_starts.push_back(h.arg(0));
    if (ring == 0 || ring_sectors == 0) {
        h.fault("res_cd_start_stream_read: no stream ring has been set");
        return;
    }
    reading = false;
    ++generation_;
    streaming = true;
    stream_file_ = nullptr;
    next_enter_ = 0;
    for (const auto& [name, f] : files_) {
        if (!f.stream || target < f.sector || target - f.sector >= f.bytes.size() / kSectorBytes) continue;
        stream_file_ = &f;
        while (next_enter_ < f.frame_sectors.size() && f.frame_sectors[next_enter_] < target) ++next_enter_;
        break;
    }
    fill_ring(h);
}

bool DiscDrive::room_at(uint32_t first, uint32_t n) const {
    if (first + n > ring_sectors) return false;
    for (const RingFrame& r : ring_) {
        if (first < r.first + r.sectors && r.first < first + n) return false;
    }
    return true;
}

void DiscDrive::fill_ring(Host& h) {
    while (streaming && stream_file_ != nullptr && next_enter_ < stream_file_->frame_sectors.size()) {
        const uint32_t n = stream_file_->frame_lengths[next_enter_];
        if (n > ring_sectors) {
            h.fault("stream frame " + std::to_string(next_enter_) + " needs " + std::to_string(n) +
                    " sectors, more than the ring's " + std::to_string(ring_sectors));
            streaming = false;
            return;
        }
        uint32_t first = ring_.empty() ? 0 : write_at_;
        if (!room_at(first, n)) {
            if (!room_at(0, n)) return;
            first = 0;
        }
        RingFrame r;
        r.index = next_enter_;
        r.slot = ring + first * kSectorBytes;
        r.first = first;
        r.sectors = n;
        const size_t from = size_t{stream_file_->frame_sectors[next_enter_] - stream_file_->sector} * kSectorBytes;
        h.write_bytes(r.slot, stream_file_->bytes.data() + from, size_t{n} * kSectorBytes);
        ring_.push_back(r);
        write_at_ = first + n;
        ++next_enter_;
    }
}

void DiscDrive::next_frame(Host& h) {
    fill_ring(h);
    h.ret(1);
    auto it = std::find_if(ring_.begin(), ring_.end(), [](const RingFrame& r) { return !r.handed; });
    if (it == ring_.end()) return;
    auto w = withhold.find(it->index);
    if (w != withhold.end()) {
        uint32_t& tried = attempts_[it->index];
        if (w->second == kNever || tried < w->second) {
            ++tried;
            return;
        }
    }
    it->handed = true;
    handed.push_back(it->index);
    h.write32(h.arg(0), it->slot + kStreamHeaderBytes);
    h.write32(h.arg(1), it->slot);
    h.ret(0);
}

void DiscDrive::free_frame(Host& h) {
    const uint32_t data = h.arg(0);
    h.ret(0);
    auto it = std::find_if(ring_.begin(), ring_.end(),
                           [data](const RingFrame& r) { return r.handed && r.slot + kStreamHeaderBytes == data; });
    if (it == ring_.end()) {
        h.fault("res_cd_free_stream_frame: " + hex8(data) + " is the data of no frame handed out");
        return;
    }
    freed.push_back(it->index);
    ring_.erase(it);
    fill_ring(h);
}

void DiscDrive::ring_status_of(Host& h) {
    uint32_t used = 0, waiting = 0;
    for (const RingFrame& r : ring_) {
        used += r.sectors;
        if (!r.handed) waiting += r.sectors;
    }
    int16_t second = static_cast<int16_t>(waiting);
    if (!ring_status.empty()) {
        second = ring_status.front();
        ring_status.pop_front();
    }
    h.write16(h.arg(0), (ring_sectors - used) & 0xFFFF);
    h.write16(h.arg(1), static_cast<uint16_t>(second));
    h.ret(0);
}

void DiscDrive::stream_pos(Host& h) {
    StreamPos p{target, 0};
    if (!stream_positions.empty()) {
        p = stream_positions.front();
        stream_positions.pop_front();
    } else if (stream_file_ != nullptr) {
        // The first frame of the stream file not handed yet: the ring's first unhanded frame,
        // else the next to enter it.
        uint32_t next = next_enter_;
        for (const RingFrame& r : ring_) {
            if (!r.handed) {
                next = r.index;
                break;
            }
        }
        if (next < stream_file_->frame_sectors.size()) {
            p = StreamPos{stream_file_->frame_sectors[next], stream_file_->frame_numbers[next]};
        }
    }
    positions_given.push_back(p);
    const auto pos = cd_pos_of(p.sector);
    const uint8_t bytes[4] = {pos[0], pos[1], pos[2], 0};
    h.write_bytes(h.arg(0), bytes, sizeof bytes);
    h.ret(p.number);
}

void DiscDrive::end_stream() {
    ++stream_ends;
    streaming = false;
    ring_.clear();
    write_at_ = 0;
}

void DiscDrive::set_ring(uint32_t addr, uint32_t sectors) {
    streaming = false;
    ring_.clear();
    write_at_ = 0;
    ring = addr;
    ring_sectors = sectors;
}

// ---- the stand-ins ----

std::shared_ptr<DiscDrive> install_disc_drive(Host& h) {
    auto drive = std::make_shared<DiscDrive>();
    h.stand_in(res_cd_command, [drive](Host& host) { drive->command(host, false); }, "res_cd_command");
    h.stand_in(res_cd_command_wait, [drive](Host& host) { drive->command(host, true); }, "res_cd_command_wait");
    h.stand_in(
        res_cd_wait_command,
        [drive](Host& host) {
            ++drive->wait_commands;
            uint32_t status = 2;
            if (!drive->wait_statuses.empty()) {
                status = drive->wait_statuses.front();
                drive->wait_statuses.pop_front();
            }
            host.ret(status);
        },
        "res_cd_wait_command");
    h.stand_in(
        res_cd_wait_data,
        [drive](Host& host) {
            ++drive->wait_datas;
            host.ret(0);
        },
        "res_cd_wait_data");
    h.stand_in(
        res_cd_set_ready_callback,
        [drive](Host& host) {
            host.ret(drive->ready_routine);
            drive->ready_routine = host.arg(0);
        },
        "res_cd_set_ready_callback");
    h.stand_in(res_cd_get_sector, [drive](Host& host) { drive->get_sector(host); }, "res_cd_get_sector");
    h.stand_in(
        res_cd_find_file,
        [drive](Host& host) {
            const std::string name = host.read_string(host.arg(1), 256);
            drive->lookups.push_back(name);
            host.ret(0);
            if (drive->find_misses != 0) {
                --drive->find_misses;
                return;
            }
            const DiscDrive::File* f = drive->file(name);
            if (f == nullptr) return;
            drive->fill_record(host, host.arg(0), *f);
            host.ret(host.arg(0));
        },
        "res_cd_find_file");
    h.stand_in(
        res_lookup_stream_file,
        [drive](Host& host) {
            const uint32_t ref = host.arg(1);
            auto it = drive->stream_refs.find(ref);
            const DiscDrive::File* f = it == drive->stream_refs.end() ? nullptr : drive->file(it->second);
            if (f == nullptr) {
                host.fault("res_lookup_stream_file: the reference " + hex8(ref) + " names no file of the disc");
                return;
            }
            drive->fill_record(host, host.arg(0), *f);
            host.ret(0);
        },
        "res_lookup_stream_file");
    h.stand_in(
        res_cd_pos_to_int, [](Host& host) { host.ret(cd_sector_of(pos_at(host, host.arg(0)))); }, "res_cd_pos_to_int");
    h.stand_in(
        res_cd_int_to_pos,
        [](Host& host) {
            const auto pos = cd_pos_of(host.arg(0));
            host.write_bytes(host.arg(1), pos.data(), pos.size());
            host.ret(host.arg(1));
        },
        "res_cd_int_to_pos");
    h.stand_in(
        res_cd_set_stream_ring,
        [drive](Host& host) {
            drive->set_ring(host.arg(0), host.arg(1));
            host.ret(0);
        },
        "res_cd_set_stream_ring");
    h.stand_in(
        res_cd_set_stream,
        [drive](Host& host) {
            for (unsigned i = 0; i < 5; ++i) drive->stream_args[i] = host.arg(i);
            host.ret(0);
        },
        "res_cd_set_stream");
    h.stand_in(res_cd_start_stream_read, [drive](Host& host) { drive->start_stream(host); }, "res_cd_start_stream_read");
    h.stand_in(res_cd_next_stream_frame, [drive](Host& host) { drive->next_frame(host); }, "res_cd_next_stream_frame");
    h.stand_in(res_cd_free_stream_frame, [drive](Host& host) { drive->free_frame(host); }, "res_cd_free_stream_frame");
    h.stand_in(res_cd_stream_ring_status, [drive](Host& host) { drive->ring_status_of(host); }, "res_cd_stream_ring_status");
    h.stand_in(res_cd_get_stream_pos, [drive](Host& host) { drive->stream_pos(host); }, "res_cd_get_stream_pos");
    h.stand_in(
        res_cd_end_stream,
        [drive](Host& host) {
            drive->end_stream();
            host.ret(0);
        },
        "res_cd_end_stream");
    return drive;
}

// ---- the drive at register level ----

namespace {

constexpr uint8_t kStatMotor = 0x02, kStatLid = 0x10, kStatRead = 0x20, kStatError = 0x01;
constexpr uint8_t kErrParams = 0x20, kErrCommand = 0x40, kErrLid = 0x80, kErrLidRead = 0x08;
constexpr size_t kResponseMax = 16;
constexpr size_t kHeaderBytes = 12, kSubheaderBytes = 8, kRawBytes = 2340, kFromSubheaderBytes = 2328;

}  // namespace

const std::vector<CdCommandInfo>& cd_commands() {
    static const std::vector<CdCommandInfo> commands = {
        {0x01, "GetStatus", 0, false, false, true},
        {0x02, "SetPosition", 3, false, false, true},
        {0x06, "ReadData", 0, false, true, true},
        {0x09, "Pause", 0, true, true, true},
        {0x0A, "Initialise", 0, true, true, true},
        {0x0C, "Unmute", 0, false, false, true},
        {0x0E, "SetMode", 1, false, false, true},
    };
    return commands;
}

const CdCommandInfo* cd_command(uint8_t code) {
    for (const CdCommandInfo& c : cd_commands()) {
        if (c.code == code) return &c;
    }
    return nullptr;
}

uint8_t CdDrive::status() const {
    uint8_t s = lid_open ? 0 : kStatMotor;
    if (lid_open || lid_flag) s |= kStatLid;
    if (reading) s |= kStatRead;
    return static_cast<uint8_t>(s | status_bits);
}

Recorded<uint8_t> CdDrive::codes() const {
    Recorded<uint8_t> v{"drive command codes"};
    for (const CdDriveCommand& c : log) v.push_back(c.code);
    return v;
}

uint32_t CdDrive::read(Host& h, uint32_t reg) {
    switch (reg) {
        case 0: {
            uint32_t v = bank;
            if (current_ && response_at_ < response_.size()) v |= 0x20;
            if (data_left() != 0) v |= 0x40;
            return v;
        }
        case 1:
            return current_ && response_at_ < response_.size() ? response_[response_at_++] : 0;
        case 2:
            if (data_left() == 0) {
                h.fault("drive register 2 read with no sector data waiting");
                return 0;
            }
            return data_[data_at_++];
        default:
            if ((bank == 1 || bank == 3) && !type_reads.empty()) {
                const uint8_t t = type_reads.front();
                type_reads.pop_front();
                return 0xE0u | (t & 7u);
            }
            if (bank == 1 || bank == 3) return 0xE0u | (current_ ? queue_.front().irq.type & 7u : 0u);
            return 0xE0u | enable;
    }
}

void CdDrive::write(Host& h, uint32_t reg, uint8_t v) {
    if (reg == 0) {
        bank = v & 3;
        return;
    }
    switch (reg * 4 + bank) {
        case 4: start_command(h, v); break;               // register 1, bank 0
        case 7: volume[2] = v; break;                     // register 1, bank 3
        case 8:                                           // register 2, bank 0
            if (params.size() < kResponseMax) params.push_back(v);
            break;
        case 9: enable = v & 0x1F; break;                 // register 2, bank 1
        case 10: volume[0] = v; break;
        case 11: volume[3] = v; break;
        case 12:                                          // register 3, bank 0: the request
            if (v & 0x80) {
                ++requests;
                // The sector is loaded once: a request while its bytes are still being taken
                // (the header, then the data) keeps the FIFO's place.
                if (data_ready_ != ready_serial_ || data_left() == 0) {
                    data_ = ready_;
                    data_at_ = 0;
                    data_ready_ = ready_serial_;
                }
            } else {
                data_.clear();
                data_at_ = 0;
            }
            break;
        case 13:                                          // register 3, bank 1: acknowledge
            if (v & 0x40) params.clear();
            if (current_ && (v & 7) != 0) {
                CdInterrupt& c = queue_.front().irq;
                c.type = static_cast<uint8_t>(c.type & ~v & 7);
                if (c.type == 0) {
                    ++acknowledged;
                    queue_.pop_front();
                    current_ = false;
                    response_.clear();
                    response_at_ = 0;
                    gap_until_ = h.cycles() + gap_cycles;
                    if (gap_cycles == 0) {
                        promote(h);
                    } else if (!queue_.empty()) {
                        h.schedule(gap_until_, [self = shared_from_this(), &h] { self->promote(h); });
                    }
                }
            }
            break;
        case 14: volume[1] = v; break;
        case 15:                                          // register 3, bank 3
            if (v & 0x20) {
                applied = volume;
                ++volume_applies;
            }
            break;
        default: break;                                   // register 1 in banks 1 and 2
    }
}

uint32_t CdDrive::take_word(Host& h) {
    if (data_left() < 4) {
        h.fault("sector data taken past its end");
        data_at_ = data_.size();
        return 0;
    }
    uint32_t w = 0;
    for (unsigned i = 0; i < 4; ++i) w |= uint32_t{data_[data_at_ + i]} << (8 * i);
    data_at_ += 4;
    return w;
}

void CdDrive::interrupt(Host& h, CdInterrupt irq) { push(h, std::move(irq)); }

void CdDrive::push(Host& h, CdInterrupt irq, std::vector<uint8_t> sector) {
    if (irq.bytes.size() > kResponseMax) irq.bytes.resize(kResponseMax);
    queue_.push_back(Queued{std::move(irq), std::move(sector)});
    if (h.cycles() >= gap_until_) {
        promote(h);
    } else if (!current_ && queue_.size() == 1) {
        h.schedule(gap_until_, [self = shared_from_this(), &h] { self->promote(h); });
    }
}

// The first interrupt queued becomes current, unless one is or the gap after the last
// acknowledgement has not passed.
void CdDrive::promote(Host& h) {
    if (current_ || queue_.empty() || h.cycles() < gap_until_) return;
    current_ = true;
    const Queued& q = queue_.front();
    response_ = q.irq.bytes;
    response_at_ = 0;
    delivered.push_back(q.irq);
    if (q.irq.type == 1) {
        ready_ = q.sector;
        ++ready_serial_;
    }
    if (q.irq.type & enable & 7) h.raise_irq(kIrqCd);
}

void CdDrive::answer_at(Host& h, uint64_t at, CdInterrupt irq, std::vector<uint8_t> sector) {
    h.schedule(at, [self = shared_from_this(), &h, irq = std::move(irq), sector = std::move(sector)] {
        self->push(h, irq, sector);
    });
}

void CdDrive::start_command(Host& h, uint8_t code) {
    CdDriveCommand c;
    c.code = code;
    c.params = params;
    c.cycle = h.cycles();
    params.clear();
    const uint64_t at = h.cycles() + ack_cycles;

    auto scripted = answers.find(code);
    if (scripted != answers.end() && !scripted->second.empty()) {
        c.scripted = true;
        log.push_back(c);
        std::vector<CdInterrupt> irqs = std::move(scripted->second.front());
        scripted->second.pop_front();
        for (CdInterrupt& irq : irqs) {
            const uint64_t when = h.cycles() + (irq.delay != 0 ? irq.delay : ack_cycles);
            answer_at(h, when, std::move(irq));
        }
        return;
    }
    log.push_back(c);

    const CdCommandInfo* info = cd_command(code);
    auto error = [&](uint8_t why) {
        answer_at(h, at, CdInterrupt{5, {static_cast<uint8_t>(status() | kStatError), why}});
    };
    if (info == nullptr) return error(kErrCommand);
    if (c.params.size() != info->params) return error(kErrParams);
    if (lid_open && code != 0x01) return error(kErrLid);

    switch (code) {
        case 0x02: target = cd_sector_of({c.params[0], c.params[1], c.params[2]}); break;
        case 0x06: reading = true; break;
        case 0x09: stop_read(); break;
        case 0x0A:
            stop_read();
            mode = 0;
            break;
        case 0x0E: mode = c.params[0]; break;
        default: break;
    }
    answer_at(h, at, CdInterrupt{3, {status()}});
    // Scheduled after the acknowledgement: a read's first answer due with it comes behind it.
    if (code == 0x06) start_read(h, at);
    if (info->two_replies) answer_at(h, at + complete_cycles, CdInterrupt{2, {status()}});
    if (code == 0x01 && !lid_open) lid_flag = false;   // reported: the kept flag goes
}

// The read's first sector comes read_start_cycles after the command, but never before the
// command's acknowledgement (due at `acked`): a drive answers a command first, and only then
// with what the command brings.
void CdDrive::start_read(Host& h, uint64_t acked) {
    reading = true;
    const uint64_t generation = ++generation_;
    head = target;
    script_ = CdReadScript{};
    if (!reads.empty()) {
        script_ = reads.front();
        reads.pop_front();
    }
    const uint64_t at = std::max(h.cycles() + disc->read_start_cycles, acked);
    h.schedule(at, [self = shared_from_this(), &h, generation, at] { self->sector_due(h, generation, at, 0); });
}

void CdDrive::stop_read() {
    reading = false;
    ++generation_;
}

void CdDrive::open_lid(Host& h) {
    lid_open = true;
    lid_flag = true;
    if (!reading) return;
    stop_read();
    push(h, CdInterrupt{5, {static_cast<uint8_t>(status() | kStatError), kErrLidRead}});
}

// The index-th sector of the running read comes due: its data-ready interrupt is queued
// (or the read's end, a stall or a lid opening), and the next one is scheduled.
void CdDrive::sector_due(Host& h, uint64_t generation, uint64_t at, uint32_t index) {
    if (generation != generation_ || !reading) return;
    if (index == script_.stall_after) return;           // silent from here on; still reading
    if (index == script_.lid_open_at) return open_lid(h);
    const uint32_t end = end_sector != 0 ? end_sector : disc->end_sector();
    if (head >= end) {
        stop_read();
        push(h, CdInterrupt{4, {status()}});
        return;
    }
    const uint32_t n = head++;
    sectors.push_back(n);
    push(h, CdInterrupt{1, {status()}}, sector_bytes(n, index == script_.wrong_header_at ? n + 1 : n));
    const uint64_t next = at + std::max<uint64_t>(1, disc->sector_cycles);
    h.schedule(next, [self = shared_from_this(), &h, generation, next, index] {
        self->sector_due(h, generation, next, index + 1);
    });
}

// The bytes a request delivers of sector n (whose header names sector header_of) in the
// current mode.
std::vector<uint8_t> CdDrive::sector_bytes(uint32_t n, uint32_t header_of) const {
    const std::vector<uint8_t> data = disc->sector(n);
    if ((mode & 0x30) == 0) return data;
    std::vector<uint8_t> raw(kRawBytes, 0);
    const auto pos = cd_pos_of(header_of);
    raw[0] = pos[0];
    raw[1] = pos[1];
    raw[2] = pos[2];
    raw[3] = 2;                                  // mode 2
    raw[6] = raw[10] = 0x08;                     // subheader (twice): a data sector
    std::copy(data.begin(), data.end(), raw.begin() + kHeaderBytes);
    if (mode & 0x20) return raw;
    return {raw.begin() + (kHeaderBytes - kSubheaderBytes), raw.begin() + (kHeaderBytes - kSubheaderBytes) + kFromSubheaderBytes};
}

std::shared_ptr<CdDrive> install_cd_drive(Host& h, std::shared_ptr<DiscDrive> disc, uint32_t base) {
    auto drive = std::make_shared<CdDrive>();
    drive->disc = std::move(disc);
    Host* host = &h;
    h.io_device(
        base, 4,
        [host, drive, base](uint32_t addr, unsigned width) -> uint32_t {
            if (width != 1) {
                host->fault("drive register read as " + std::to_string(width) + " bytes");
                return 0;
            }
            return drive->read(*host, addr - base);
        },
        [host, drive, base](uint32_t addr, unsigned width, uint32_t value) {
            if (width != 1) {
                host->fault("drive register written as " + std::to_string(width) + " bytes");
                return;
            }
            drive->write(*host, addr - base, static_cast<uint8_t>(value));
        });
    return drive;
}

}  // namespace psxhost
