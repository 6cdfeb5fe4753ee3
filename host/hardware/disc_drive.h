// The disc drive behind the resident drive routines: a synthetic disc of named files, the
// drive commands, sector reads delivered to the installed sector-ready routine as device
// interrupts, and streamed reads into a ring of stream frames.
//
// Positions. A disc position is three BCD bytes (minute, second, sector; 75 sectors a
// second, 60 seconds a minute); sector number n lies at the position of n + 150, so sector 0
// is 00:02:00. res_cd_pos_to_int and res_cd_int_to_pos convert with this rule (the fourth
// byte of a position record is neither read nor written).
//
// Files. A file occupies whole 2048-byte sectors from its first sector on; bytes past its
// end up to the end of its last sector are zero, and so is every sector no file covers.
//
// Stream files. A stream file starts with `lead` sectors of zeros, then holds its frames one
// after the other, each frame in whole sectors: a 32-byte frame header (u32 frame index, u32
// data bytes, u32 sectors, u32 the frame's first sector number, then zeros) followed by the
// frame's data, a list of command records (stream_cmd_rec: u16 size in halfwords, u8 opcode,
// u8 param, payload; a record of size 0 ends the list and its next halfword is the end mark,
// 0xFFFF on the stream's last frame). A frame enters the ring as these bytes, so the data
// address a fetch hands out is its slot + 32 and the header address the slot.
//
// Movie files are stream files whose frames carry a movie frame header (frame_hdr_rec: u32
// frame index, u32 data bytes, u32 the frame's number within the movie, u32 its first sector
// number, u16 picture width, u16 picture height, then zeros) and the coded frame as data.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

constexpr uint32_t kSectorBytes = 2048;
constexpr uint32_t kStreamHeaderBytes = 32;
constexpr uint16_t kLastFrameMark = 0xFFFF;      // end mark of a stream's last frame
constexpr uint32_t kNever = 0xFFFFFFFF;          // DiscDrive::withhold: the frame never comes

// Sector number of a position's three BCD bytes, and the bytes of a sector number.
uint32_t cd_sector_of(const std::array<uint8_t, 3>& pos);
std::array<uint8_t, 3> cd_pos_of(uint32_t sector);

// A command record of a stream frame: opcode, param byte, payload (padded to an even length).
struct StreamRecord {
    uint8_t opcode = 0;
    uint8_t param = 0;
    std::vector<uint8_t> payload;
};
// The bytes of a frame's command list: the records, then the terminator with `end_mark`.
std::vector<uint8_t> stream_frame(const std::vector<StreamRecord>& records, uint16_t end_mark = 0);

// A frame of a movie file: its header's number, width and height, and its data (the coded frame).
struct MovieFrame {
    uint32_t number = 0;
    uint16_t width = 0, height = 0;
    std::vector<uint8_t> data;
};

// A scene data file: its header sector (install part at sector 1 when there is one, the
// scene data part in the sectors after it), the install part and the scene data part.
struct SceneFile {
    uint32_t hdr_word = 0;
    uint32_t flags = 0;
    uint32_t frame_limit = 0;
    std::vector<uint8_t> install;
    std::vector<uint8_t> data;
};
std::vector<uint8_t> scene_file(const SceneFile& f);
// n bytes of file content in which every byte differs from its neighbours and each sector
// from the one before (seed picks the run), so a misplaced or repeated sector shows.
std::vector<uint8_t> file_pattern(size_t n, uint8_t seed);

// One command as the drive got it (res_cd_command or res_cd_command_wait).
struct CdCommand {
    uint32_t cmd = 0;
    uint32_t param = 0;                  // a1: parameter block or 0
    uint32_t result = 0;                 // a2: result buffer or 0
    std::array<uint8_t, 4> bytes{};      // the parameter block's first four bytes at the call
    bool waited = false;                 // issued through res_cd_command_wait
    bool accepted = false;               // false: refused (v0 = 0)
    uint64_t cycle = 0;
};

// A sector that came due during a read, and the routine it was delivered to.
struct SectorDelivery {
    uint32_t sector = 0;
    uint32_t routine = 0;                // the sector-ready routine installed at delivery; 0 = lost
    uint64_t cycle = 0;                  // guest time of the delivery
};

// A stream frame in the ring.
struct RingFrame {
    uint32_t index = 0;                  // position in its stream file, from 0
    uint32_t slot = 0;                   // guest address of its header; data at slot + 32
    uint32_t first = 0;                  // first ring sector it occupies
    uint32_t sectors = 0;
    bool handed = false;                 // handed out by res_cd_next_stream_frame, not yet freed
};

class DiscDrive : public std::enable_shared_from_this<DiscDrive> {
public:
    // ---- the disc ----
    void add_file(const std::string& name, uint32_t sector, std::vector<uint8_t> bytes);
    // Lays out a stream file as described above; returns its size in bytes.
    uint32_t add_stream_file(const std::string& name, uint32_t sector, const std::vector<std::vector<uint8_t>>& frames,
                             uint32_t lead = 5);
    // Lays out a movie file (above); returns its size in bytes.
    uint32_t add_movie_file(const std::string& name, uint32_t sector, const std::vector<MovieFrame>& frames,
                            uint32_t lead = 0);
    struct File {
        std::string name;
        uint32_t sector = 0;
        std::vector<uint8_t> bytes;
        bool stream = false;
        std::vector<uint32_t> frame_sectors;   // stream files: first sector number of each frame
        std::vector<uint32_t> frame_lengths;   // stream files: sectors of each frame
        std::vector<uint32_t> frame_numbers;   // stream files: the frame's number (movie files) or index
    };
    const File* file(const std::string& name) const;
    std::vector<uint8_t> sector(uint32_t n) const;      // 2048 bytes

    // ---- timing of reads (guest cycles) ----
    uint64_t read_start_cycles = 225792;   // from a read command to its first sector
    uint64_t sector_cycles = 225792;       // from one sector to the next (150 sectors a second); at least 1

    // ---- scripts ----
    std::map<uint32_t, uint32_t> refuse;        // command -> how many of its next issues are refused
    uint32_t refuse_stream_start = 0;           // res_cd_start_stream_read refused this many times
    uint32_t find_misses = 0;                   // res_cd_find_file fails this many times, whatever the name
    std::deque<uint32_t> wait_statuses;         // answers of res_cd_wait_command in order; then 2 (completed)
    std::deque<int16_t> ring_status;            // second s16 of res_cd_stream_ring_status in order; then the
                                                // sectors of the frames that wait in the ring, not yet handed
    std::map<uint32_t, uint32_t> withhold;      // frame index -> attempts that find no frame before it is
                                                // handed (kNever: it never is, nor any after it)
    std::map<uint32_t, std::string> stream_refs;  // res_lookup_stream_file: file reference -> file name
    struct StreamPos {
        uint32_t sector = 0;
        uint32_t number = 0;
    };
    std::deque<StreamPos> stream_positions;     // answers of res_cd_get_stream_pos in order, then its own

    // ---- state ----
    uint32_t target = 0;             // sector of the next read (commands 2, 6, 21)
    uint32_t head = 0;               // sector under the head: reported by command 16, moved by reads and 21
    uint8_t mode = 0;                // command 14
    std::array<uint8_t, 2> filter{}; // command 13: file, channel
    bool reading = false;            // a read of commands 6 or 27 runs
    bool streaming = false;          // a streamed read runs (frames enter the ring)
    uint32_t ready_routine = 0;      // installed by res_cd_set_ready_callback
    uint32_t ring = 0, ring_sectors = 0;   // res_cd_set_stream_ring
    std::array<uint32_t, 5> stream_args{}; // res_cd_set_stream a0-a3 and the stack word

    // ---- records ----
    std::vector<CdCommand> commands;
    std::vector<uint32_t> issued() const;             // numbers of the accepted commands in order
    uint32_t count(uint32_t cmd) const;               // issues of a command, refused ones included
    std::vector<std::string> lookups;                 // names asked of res_cd_find_file
    std::vector<SectorDelivery> deliveries;
    uint32_t lost() const;                            // sectors delivered with no routine installed
    uint32_t wait_commands = 0, wait_datas = 0;       // res_cd_wait_command / res_cd_wait_data calls
    std::vector<uint32_t> stream_starts;              // mode words of the accepted stream starts
    std::vector<RingFrame> ring_frames() const { return {ring_.begin(), ring_.end()}; }
    std::vector<uint32_t> handed;                     // frame indices in the order handed out
    std::vector<uint32_t> freed;                      // frame indices in the order freed
    uint32_t stream_ends = 0;
    std::vector<StreamPos> positions_given;          // answers of res_cd_get_stream_pos in order

    // The host side of the stand-ins (install_disc_drive registers them).
    void command(Host& h, bool waited);
    void start_stream(Host& h);
    void next_frame(Host& h);
    void free_frame(Host& h);
    void ring_status_of(Host& h);
    void end_stream();
    void set_ring(uint32_t addr, uint32_t sectors);
    void get_sector(Host& h);
    void fill_record(Host& h, uint32_t rec, const File& f);
    void stream_pos(Host& h);

private:
    uint32_t lay_out_stream(const std::string& name, uint32_t sector, const std::vector<std::vector<uint8_t>>& frames,
                            uint32_t lead, const std::vector<MovieFrame>* movie);
    void start_read(Host& h);
    void sector_due(Host& h, uint64_t generation, uint64_t at);
    void fill_ring(Host& h);
    bool room_at(uint32_t first, uint32_t n) const;

    std::map<std::string, File> files_;
    uint64_t generation_ = 0;        // a read started or stopped: sectors scheduled before are void
    std::vector<uint8_t> ready_;     // the sector last delivered
    bool have_ready_ = false;
    const File* stream_file_ = nullptr;
    uint32_t next_enter_ = 0;        // next frame of the stream file to enter the ring
    std::deque<RingFrame> ring_;
    uint32_t write_at_ = 0;          // ring sector after the frame that entered last
    std::map<uint32_t, uint32_t> attempts_;  // frame index -> attempts withheld so far
};

// Registers the drive's stand-ins:
//   res_cd_command, res_cd_command_wait   a0 = command, a1 = parameter block, a2 = result
//                       buffer: recorded; refused while DiscDrive::refuse counts for the
//                       command (v0 = 0, no effect), else v0 = 1 and: 2 sets the target to the
//                       position at a1; 6 sets it from the record at a1 and starts reading;
//                       9 stops reading and streaming; 11 and 12 nothing more; 13 keeps the
//                       file and channel bytes of a1; 14 keeps the mode byte; 16 writes the head's
//                       position into bytes 0-2 of a2 and zeros into 3-7; 21 stops reading and
//                       moves target and head to the position at a1; 27 starts reading at the
//                       target. Any other command, or a missing parameter block, is a fault.
//                       A read starts at the target: its first sector comes due
//                       read_start_cycles later, each next one sector_cycles after it, on and
//                       on (the drive reads past a file's end) until a command stops or
//                       restarts it. At each, head = that sector, and it is posted as a device
//                       interrupt: the routine installed at its delivery runs with a0 = 1
//                       (none installed: the sector is lost).
//   res_cd_wait_command  v0 = the next of wait_statuses, else 2
//   res_cd_wait_data     v0 = 0
//   res_cd_set_ready_callback  a0 = routine; v0 = the routine installed before
//   res_cd_get_sector    a0 = destination, a1 = words (0, or more than 512: 512): copies them
//                       from the sector last delivered (a fault before any)
//   res_cd_find_file     a0 = cd_file_rec, a1 = name: while find_misses counts, or for a name
//                       no file has, v0 = 0; else the record gets the position (+0, byte 3
//                       zero), the size (+4) and the name (+8, 16 bytes) and v0 = a0
//   res_lookup_stream_file  a0 = cd_file_rec, a1 = file reference: the record filled as by
//                       res_cd_find_file for the file stream_refs names (a fault when none)
//   res_cd_pos_to_int    a0 = position record; v0 = its sector number
//   res_cd_int_to_pos    a0 = sector, a1 = record: bytes 0-2 written; v0 = a1
//   res_cd_set_stream_ring  a0 = ring address, a1 = sectors: kept; the ring is emptied
//   res_cd_set_stream    the five arguments kept
//   res_cd_start_stream_read  a0 = mode: refused while refuse_stream_start counts (v0 = 0);
//                       else v0 = 1, reading stops and streaming starts at the target: the
//                       frames of the stream file holding the target whose first sector is the
//                       target or later (none when no stream file holds it) enter the ring in
//                       order, each as soon as it has room
//                       (at once; no time passes), placed after the frame before it or, when
//                       the ring's end is too near, at the ring's start; a frame larger than the
//                       whole ring is a fault
//   res_cd_next_stream_frame  a0, a1 = frame words: the next frame in the ring not yet handed,
//                       unless withheld for this attempt, is handed: [a0] = its data, [a1] = its
//                       header, v0 = 0; otherwise v0 = 1
//   res_cd_free_stream_frame  a0 = data address of a handed frame: it leaves the ring (a fault
//                       for any other address); v0 = 0
//   res_cd_stream_ring_status  a0, a1 = two s16: [a0] = free ring sectors, [a1] = the next of
//                       ring_status, else the sectors of the frames not yet handed; v0 = 0
//   res_cd_end_stream    streaming stops and the ring is emptied
//   res_cd_get_stream_pos  a0 = position record: the next of stream_positions, else the frame
//                       the stream would hand next (the first of the running stream file not yet
//                       handed; with none, the target and number 0): bytes 0-2 its position,
//                       byte 3 zero; v0 = its number; the answer is kept in positions_given
// Stand-ins cost no guest time.
std::shared_ptr<DiscDrive> install_disc_drive(Host& h);

}  // namespace psxhost
