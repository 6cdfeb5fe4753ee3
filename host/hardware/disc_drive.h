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
    uint32_t end_sector() const;                        // the sector after the last one a file covers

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
    Record<CdCommand> commands{"disc drive commands"};
    Recorded<uint32_t> issued() const;             // numbers of the accepted commands in order
    uint32_t count(uint32_t cmd) const;               // issues of a command, refused ones included
    Record<std::string> lookups{"file lookups"};      // names asked of res_cd_find_file
    Record<SectorDelivery> deliveries{"sector deliveries"};
    uint32_t lost() const;                            // sectors delivered with no routine installed
    uint32_t wait_commands = 0, wait_datas = 0;       // res_cd_wait_command / res_cd_wait_data calls
    Record<uint32_t> stream_starts{"stream starts"};  // mode words of the accepted stream starts
    std::vector<RingFrame> ring_frames() const { return {ring_.begin(), ring_.end()}; }
    Record<uint32_t> handed{"stream frames handed out"};  // frame indices in the order handed out
    Record<uint32_t> freed{"stream frames freed"};        // frame indices in the order freed
    uint32_t stream_ends = 0;
    Record<StreamPos> positions_given{"stream positions given"};  // answers of res_cd_get_stream_pos in order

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

// ---- the drive at register level ----
//
// The same disc (a DiscDrive's files and read timing) behind the drive's four byte registers,
// for the region program's CD-ROM library, which drives the registers itself.
//
// Registers (base + 0..3, byte accesses only; any other width is a fault):
//   0  index/status. Write: the bank (bits 0-1) that registers 1-3 address. Read: the bank,
//      bit 5 (0x20) while a response byte waits, bit 6 (0x40) while sector data waits.
//   1  read, any bank: the next response byte of the current interrupt (0 when none is left).
//      Write, bank 0: a command code, which starts the command with the parameter bytes
//      gathered so far; bank 3: audio volume byte 2.
//   2  read, any bank: the next byte of sector data (a fault when none waits). Write, bank 0:
//      a parameter byte; bank 1: the interrupt enable bits; banks 2, 3: audio volume bytes 0, 3.
//   3  read, banks 0 and 2: 0xE0 | the enable bits; banks 1 and 3: 0xE0 | the type of the
//      current interrupt (0 = none). Write, bank 0: the request byte (0x80 loads the sector of
//      the last data-ready interrupt into the data FIFO, unless the FIFO still holds bytes of
//      that sector, whose place it then keeps; 0 empties it); bank 1: acknowledge
//      (bits 0-2 clear the type's bits: once they are all clear the interrupt is done and the
//      next one queued becomes current gap_cycles later; bit 6 empties the parameter bytes);
//      bank 2: audio volume byte 1; bank 3: bit 5 (0x20) applies the four volume bytes.
//
// Interrupts. Each answer of the drive is an interrupt of type 1 (data ready), 2 (completed),
// 3 (acknowledged), 4 (data end) or 5 (error) with its response bytes, the first the drive
// status. They are queued in order; the first is current (its type in register 3, its bytes in
// register 1) until it is acknowledged. When one becomes current and its type shares a bit
// with the enable bits, the drive raises interrupt source 2.
//
// Status byte: 0x02 motor on (lid closed), 0x10 lid open (kept after the lid closed until a
// command 1 has reported it), 0x20 reading, and the bits of `status_bits`.
//
// Commands (cd_commands() describes them: parameter count and the library's per-command
// tables). Every command is acknowledged ack_cycles after it is written (type 3, the status);
// the ones marked two_replies then complete complete_cycles later (type 2, the status). A
// command given the wrong number of parameter bytes is answered with an error (type 5:
// status | 0x01, 0x20), one the drive does not know with (status | 0x01, 0x40); with the lid
// open every command but 1 is answered with (status | 0x01, 0x80). Effects:
//   1     status: reports the status (and clears the kept lid flag once the lid is closed);
//   2     set position: the next read starts at the sector of the three BCD bytes;
//   6     read: reading starts at that sector: the first sector comes read_start_cycles after
//         the command (never before the command's acknowledgement: due with it, it is queued
//         behind it), each next one sector_cycles after it (the DiscDrive's timing); each is a
//         data-ready interrupt (type 1, the status) whose sector a request 0x80 then loads: in
//         mode bit 5 (0x20) its 2340 bytes from the 12-byte header on (BCD position, mode 2,
//         the subheader), with mode bit 4 alone its 2328 bytes from the subheader on, else its
//         2048 data bytes. At end_sector (the disc's end unless a test sets it) the read ends
//         with a data-end interrupt (type 4, the status) instead;
//   9     pause: reading stops; completes;
//   0x0A  initialise: reading stops, the mode becomes 0; completes;
//   0x0C  unmute: nothing more;
//   0x0E  set mode: the parameter byte is the mode.
// Opening the lid stops a read with an error interrupt (type 5: status | 0x01, 0x08).
//
// Scripts: a command's next issues answered otherwise (`answers`: the interrupts given instead,
// none for silence; such an issue has no effect), and per read (`reads`, one per command 6 in
// order) a stall (no sector after the first n), a wrong header (the position of the next
// sector in the header of sector k) and a lid opening (before sector k).

constexpr uint32_t kCdRegisters = 0x1F801800;
constexpr unsigned kIrqCd = 2;

// One command as the library's per-command tables and the drive know it.
struct CdCommandInfo {
    uint8_t code = 0;
    const char* name = "";
    uint8_t params = 0;          // parameter bytes it takes
    bool two_replies = false;    // its acknowledgement is followed by a completion
    bool clears_ready = false;   // sending it drops a data event not yet taken
    bool ack_status = true;      // its acknowledgement reports the drive status
};
// The commands the drive carries out: 1, 2, 6, 9, 0x0A, 0x0C, 0x0E.
const std::vector<CdCommandInfo>& cd_commands();
const CdCommandInfo* cd_command(uint8_t code);   // nullptr: not one of them

// One interrupt of the drive: its type and response bytes (at most 16 are kept).
struct CdInterrupt {
    uint8_t type = 0;
    std::vector<uint8_t> bytes;
    uint64_t delay = 0;          // scripted answers: cycles after the command (0: ack_cycles)
};

// One command written to the drive.
struct CdDriveCommand {
    uint8_t code = 0;
    std::vector<uint8_t> params;
    uint64_t cycle = 0;
    bool scripted = false;       // answered from `answers`
};

// What a read (one command 6) does beyond the normal.
struct CdReadScript {
    uint32_t stall_after = kNever;    // sectors delivered before the drive goes silent
    uint32_t wrong_header_at = kNever;   // the k-th sector (from 0) carries the next one's position
    uint32_t lid_open_at = kNever;    // the lid opens instead of the k-th sector
};

class CdDrive : public std::enable_shared_from_this<CdDrive> {
public:
    std::shared_ptr<DiscDrive> disc;

    // ---- timing (guest cycles) ----
    uint64_t ack_cycles = 20000;        // from a command to its acknowledgement
    uint64_t complete_cycles = 200000;  // from the acknowledgement to the completion
    uint64_t gap_cycles = 500;          // from an acknowledged interrupt to the next one queued
                                        // (0: at once)

    // ---- scripts ----
    std::map<uint8_t, std::deque<std::vector<CdInterrupt>>> answers;
    std::deque<CdReadScript> reads;
    uint32_t end_sector = 0;            // 0: the disc's end (DiscDrive::end_sector)
    uint8_t status_bits = 0;            // added to every status byte
    std::deque<uint8_t> type_reads;     // the next reads of the type (register 3, banks 1 and 3)
                                        // answer these instead, one each

    // ---- state ----
    uint8_t bank = 0;
    uint8_t enable = 0x1F;
    uint8_t mode = 0;
    uint32_t target = 0;                // sector of the next read (command 2)
    uint32_t head = 0;                  // the next sector of the running read
    bool reading = false;
    bool lid_open = false;
    bool lid_flag = false;              // the lid was open: reported until a command 1 clears it
    std::vector<uint8_t> params;        // parameter bytes gathered for the next command
    std::array<uint8_t, 4> volume{};    // volume bytes written (bank 2 reg 2, bank 2 reg 3, bank 3 reg 1, bank 3 reg 2)
    std::array<uint8_t, 4> applied{};   // the volume bytes when 0x20 was written last

    uint8_t status() const;
    const CdInterrupt* current() const { return current_ ? &queue_.front().irq : nullptr; }
    size_t queued() const { return queue_.size(); }
    size_t data_left() const { return data_.size() - data_at_; }
    // The next 32-bit word of sector data (DMA channel 3); a fault when fewer than 4 bytes wait.
    uint32_t take_word(Host& h);

    // The lid, as a test moves it.
    void open_lid(Host& h);
    void close_lid() { lid_open = false; }
    // An interrupt queued now, as a test gives it.
    void interrupt(Host& h, CdInterrupt irq);

    // ---- records ----
    Record<CdDriveCommand> log{"CD drive commands"};
    Recorded<uint8_t> codes() const;                    // codes of the commands written, in order
    Record<CdInterrupt> delivered{"CD drive interrupts"};  // interrupts in the order they became current
    Record<uint32_t> sectors{"CD drive sectors"};          // sectors delivered, in order (a wrong header's as read)
    uint32_t acknowledged = 0;                             // interrupts acknowledged
    uint32_t requests = 0;                                 // request bytes 0x80 written
    uint32_t volume_applies = 0;

    uint32_t read(Host& h, uint32_t reg);
    void write(Host& h, uint32_t reg, uint8_t v);

private:
    struct Queued {
        CdInterrupt irq;
        std::vector<uint8_t> sector;    // a data-ready interrupt's sector, as the mode gave it
    };
    void start_command(Host& h, uint8_t code);
    void answer_at(Host& h, uint64_t at, CdInterrupt irq, std::vector<uint8_t> sector = {});
    void push(Host& h, CdInterrupt irq, std::vector<uint8_t> sector = {});
    void promote(Host& h);
    void start_read(Host& h, uint64_t acked);
    void stop_read();
    void sector_due(Host& h, uint64_t generation, uint64_t at, uint32_t index);
    std::vector<uint8_t> sector_bytes(uint32_t n, uint32_t header_of) const;

    std::deque<Queued> queue_;
    bool current_ = false;              // queue_.front() is current
    uint64_t gap_until_ = 0;            // no interrupt becomes current before this cycle
    std::vector<uint8_t> response_;
    size_t response_at_ = 0;
    std::vector<uint8_t> ready_;        // the sector of the last data-ready interrupt
    uint64_t ready_serial_ = 0;         // data-ready interrupts made current so far
    std::vector<uint8_t> data_;         // the data FIFO
    size_t data_at_ = 0;
    uint64_t data_ready_ = 0;           // ready_serial_ of the sector in the FIFO
    uint64_t generation_ = 0;           // a read started or stopped: sectors scheduled before are void
    CdReadScript script_;
};

// Puts the drive's registers over [base, base + 4), on the disc of `disc`.
std::shared_ptr<CdDrive> install_cd_drive(Host& h, std::shared_ptr<DiscDrive> disc, uint32_t base = kCdRegisters);

}  // namespace psxhost
