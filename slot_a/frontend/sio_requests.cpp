// The serial driver's request layer: the entries through which the card screens queue one
// request for the device on the memory-card port, and the status entry that collects it.
//
// A request entry accepts only while sio_state is odd (no request in progress): it clears
// sio_sent_count, sio_recv_count, sio_bytes_left and sio_event_count, stores the port word
// (a0), the request code, the guest addresses of the request's two step routines and its
// own parameters, and writes sio_state = 2 last, so that the driver's tick never sees a
// half-filled block; v0 = 1. In any other state it writes nothing; v0 = 0.
//
// The status entry (0x8014236C; a0 = 0 wait for the end of the frame / else look once,
// a1 = &code word, a2 = &result word or 0) delivers the request code and a result: 0
// complete, 3 complete with the device's flag byte (sio_recv_log[1]) exactly 8, 1 timed
// out after the first byte alone (no device), 2 timed out later or failed. The request is
// then forgotten (sio_request = 0; v0 = 1). While it is still queued or running in the
// look-once mode: v0 = 0 and the result word 0. With no request (sio_request 0 or state 1):
// both words 0 (where their addresses are non-zero) and v0 = -1. A code word address of 0
// is not written on any path.
//
// Requests 4 and 5 (device memory read and write) check the device addresses first
// (0x80144F80): a range is refused when a region it covers is not open to the mode.
#include "psx_routine.h"
#include "guest/frontend/sio.h"

using namespace psx;

namespace {
constexpr uint16_t sio_hi = hi(sio_state);
static_assert(hi(sio_request) == sio_hi && hi(sio_buffer) == sio_hi && hi(sio_recv_log) == sio_hi);
static_assert(hi(sio_value_a) == sio_hi && hi(sio_value_b) == sio_hi && hi(sio_variant) == sio_hi);
}  // namespace

// The common head of a request entry at address E, with the port word in `port`: busy
// returns 0 at once (E + 0x18); otherwise the counters are cleared and the port stored, and
// the entry's own stores follow in the block that starts at E + 0x20.
#define SIO_REQUEST_HEAD(E, port)                 \
  BLOCK(E, 6)                                     \
    r.lui(v1, sio_hi);                            \
    r.lw(v0, lo(sio_state), v1);                  \
    r.nop();                                      \
    r.andi(v0, v0, 1);                            \
    BNE(v0, zero, (E) + 0x20, r.nop());           \
  BLOCK((E) + 0x18, 2)                            \
    JR(ra, r.move(v0, zero));                     \
  BLOCK((E) + 0x20, SIO_REQUEST_BODY_COUNT)       \
    r.sw(zero, lo(sio_sent_count), v1);           \
    r.sw(zero, lo(sio_recv_count), v1);           \
    r.sw(zero, lo(sio_bytes_left), v1);           \
    r.sw(zero, lo(sio_event_count), v1);          \
    r.sw(port, lo(sio_port), v1);

// The request code and the two step routines.
#define SIO_REQUEST_STEPS(code, send, recv)       \
    r.li(v0, code);                               \
    r.sw(v0, lo(sio_request), v1);                \
    r.la(v0, send);                               \
    r.sw(v0, lo(sio_send_step), v1);              \
    r.la(v0, recv);                               \
    r.sw(v0, lo(sio_recv_step), v1);

// Publishes the request: sio_state = 2, last.
#define SIO_REQUEST_PUBLISH                       \
    r.li(v0, sio_queued);                         \
    r.sw(v0, lo(sio_state), v1);                  \
    JR(ra, r.li(v0, 1));

// Status and collection. Leaf, no frame; v0, v1 and at.
PSX_ROUTINE(8014236C)
  BLOCK(0x8014236C, 5)
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_request), v1);
    r.nop();
    BEQ(v0, zero, 0x80142474, r.nop());               // nothing to report
  BLOCK(0x80142380, 4)
    r.lw(v0, lo(sio_state), v1);
    r.li(at, 1);
    BEQ(v0, at, 0x80142474, r.nop());                 // idle: nothing to report
  BLOCK(0x80142390, 2)
    BNE(a0, zero, 0x801423B0, r.nop());
  BLOCK(0x80142398, 6)                                // wait for the end of the frame
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_state), v1);
    r.nop();
    r.slti(v0, v0, 5);
    BNE(v0, zero, 0x80142398, r.nop());
  BLOCK(0x801423B0, 2)                                // the request code, where wanted
    BEQ(a1, zero, 0x801423C4, r.lui(v1, sio_hi));
  BLOCK(0x801423B8, 3)
    r.lw(v0, lo(sio_request), v1);
    r.nop();
    r.sw(v0, 0, a1);
  BLOCK(0x801423C4, 2)
    BNE(a2, zero, 0x801423EC, r.lui(v1, sio_hi));
  BLOCK(0x801423CC, 4)                                // no result wanted
    r.lw(v0, lo(sio_state), v1);
    r.li(at, sio_queued);
    BEQ(v0, at, 0x8014246C, r.li(at, sio_running));
  BLOCK(0x801423DC, 2)
    BEQ(v0, at, 0x8014246C, r.nop());
  BLOCK(0x801423E4, 2)
    J(0x8014245C, r.nop());
  BLOCK(0x801423EC, 4)                                // the result, from the state read once
    r.lw(v0, lo(sio_state), v1);
    r.li(at, sio_running);
    BEQ(v0, at, 0x80142468, r.li(at, sio_queued));
  BLOCK(0x801423FC, 2)
    BEQ(v0, at, 0x80142468, r.slti(at, v0, 5));
  BLOCK(0x80142404, 2)
    BNE(at, zero, 0x8014241C, r.li(at, sio_timed_out));
  BLOCK(0x8014240C, 2)
    BEQ(v0, at, 0x8014243C, r.li(at, sio_failed));
  BLOCK(0x80142414, 2)
    BEQ(v0, at, 0x80142454, r.nop());
  BLOCK(0x8014241C, 4)                                // ended: the device's flag byte
    r.lbu(v0, lo(sio_recv_log + 1), v1);
    r.li(at, 8);
    BNE(v0, at, 0x80142434, r.nop());
  BLOCK(0x8014242C, 2)
    J(0x80142458, r.li(v0, 3));
  BLOCK(0x80142434, 2)
    J(0x80142458, r.move(v0, zero));
  BLOCK(0x8014243C, 4)                                // timed out: after the first byte alone?
    r.lw(v0, lo(sio_sent_count), v1);
    r.li(at, 1);
    BNE(v0, at, 0x80142454, r.nop());
  BLOCK(0x8014244C, 2)
    J(0x80142458, r.li(v0, 1));
  BLOCK(0x80142454, 1)
    r.li(v0, 2);
  BLOCK(0x80142458, 1)
    r.sw(v0, 0, a2);
  BLOCK(0x8014245C, 3)                                // delivered: forget the request
    r.sw(zero, lo(sio_request), v1);
    JR(ra, r.li(v0, 1));
  BLOCK(0x80142468, 1)                                // still queued or running
    r.sw(zero, 0, a2);
  BLOCK(0x8014246C, 2)
    JR(ra, r.move(v0, zero));
  BLOCK(0x80142474, 2)                                // no request
    BEQ(a1, zero, 0x80142480, r.nop());
  BLOCK(0x8014247C, 1)
    r.sw(zero, 0, a1);
  BLOCK(0x80142480, 2)
    BEQ(a2, zero, 0x8014248C, r.nop());
  BLOCK(0x80142488, 1)
    r.sw(zero, 0, a2);
  BLOCK(0x8014248C, 2)
    JR(ra, r.li(v0, -1));
PSX_END

// Request 6 (a1 -> sio_addr, a2 -> sio_data_len, sio_variant = 0).
#define SIO_REQUEST_BODY_COUNT 20
PSX_ROUTINE(80143F54)
  SIO_REQUEST_HEAD(0x80143F54, a0)
    SIO_REQUEST_STEPS(6, sio_send_step6, sio_recv_step6)
    r.sw(a1, lo(sio_addr), v1);
    r.sw(a2, lo(sio_data_len), v1);
    r.sw(zero, lo(sio_variant), v1);
    SIO_REQUEST_PUBLISH
PSX_END

// Request 7: the same step routines with sio_variant = 1; sio_addr and sio_data_len stay.
#undef SIO_REQUEST_BODY_COUNT
#define SIO_REQUEST_BODY_COUNT 19
PSX_ROUTINE(80144084)
  SIO_REQUEST_HEAD(0x80144084, a0)
    r.li(v0, 1);
    r.sw(v0, lo(sio_variant), v1);
    SIO_REQUEST_STEPS(7, sio_send_step6, sio_recv_step6)
    SIO_REQUEST_PUBLISH
PSX_END

// Request 12 (a1 -> sio_buffer, the 32-byte buffer the step routines fill).
#undef SIO_REQUEST_BODY_COUNT
#define SIO_REQUEST_BODY_COUNT 18
PSX_ROUTINE(8014464C)
  SIO_REQUEST_HEAD(0x8014464C, a0)
    SIO_REQUEST_STEPS(12, sio_send_step12, sio_recv_step12)
    r.sw(a1, lo(sio_buffer), v1);
    SIO_REQUEST_PUBLISH
PSX_END

// Request 19 (a1 -> sio_param_a, a2 -> sio_param_b).
#undef SIO_REQUEST_BODY_COUNT
#define SIO_REQUEST_BODY_COUNT 19
PSX_ROUTINE(80144500)
  SIO_REQUEST_HEAD(0x80144500, a0)
    SIO_REQUEST_STEPS(19, sio_send_step19, sio_recv_step19)
    r.sw(a1, lo(sio_param_a), v1);
    r.sw(a2, lo(sio_param_b), v1);
    SIO_REQUEST_PUBLISH
PSX_END

// Request 19 with the addresses of the module's words sio_value_a and sio_value_b; v0 as
// the request entry returns it. Frame 24 bytes, ra at sp+16.
PSX_ROUTINE(801444D4, 801444F0)
  BLOCK(0x801444D4, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(a1, sio_hi);
    r.addiu(a1, a1, lo(sio_value_a));
    r.lui(a2, sio_hi);
    JAL(fe_serial_request19_with, r.addiu(a2, a2, lo(sio_value_b)));
  BLOCK(0x801444F0, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Requests 4 and 5, one source: A::code, A::mode (0 read, 1 write), A::request and the two
// step routines. Arguments a0 = port word, a1 = buffer, a2 = device address, a3 = length.
// Frame 40 bytes: s0 at sp+16 (address), s1 at sp+20 (length), s2 at sp+24 (port word), s3
// at sp+28 (buffer), ra at sp+32. The address check of the first byte and of the last
// (a range of length 0 checks the byte before the start) come before the busy test. A
// range of one or more bytes that runs past 0xFFFFFFFF is refused, and one whose first
// and last bytes lie in different regions must start at region 0x0A or above: regions
// 0x0A-0x0D are the only neighbouring regions the check opens to either mode, so any
// other such range covers a closed region between its ends.
namespace {
PSX_CODE(device_memory_request)
  BLOCK(A::code, 13)
    r.addiu(sp, sp, -40);
    r.sw(s2, 24, sp);
    r.move(s2, a0);
    r.sw(s3, 28, sp);
    r.move(s3, a1);
    r.sw(s0, 16, sp);
    r.move(s0, a2);
    r.sw(s1, 20, sp);
    r.move(s1, a3);
    r.sw(ra, 32, sp);
    r.li(a0, A::mode);
    JAL(sio_address_check, r.move(a1, s0));
  BLOCK(A::code + 0x34, 2)
    BEQ(v0, zero, A::code + 0xE4, r.li(a0, A::mode));
  BLOCK(A::code + 0x3C, 3)
    r.addu(a1, s0, s1);
    JAL(sio_address_check, r.addiu(a1, a1, -1));     // the last byte
  BLOCK(A::code + 0x48, 2)
    BEQ(v0, zero, A::code + 0xE4, r.addu(v1, s0, s1));
  BLOCK(A::code + 0x50, 2)
    BEQ(s1, zero, A::code + 0x7C, r.addiu(v1, v1, -1));
  BLOCK(A::code + 0x58, 3)
    r.sltu(v0, v1, s0);
    BNE(v0, zero, A::code + 0xE4, r.xor_(v0, v1, s0));   // runs past 0xFFFFFFFF
  BLOCK(A::code + 0x64, 3)
    r.srl(v0, v0, 24);
    BEQ(v0, zero, A::code + 0x7C, r.srl(v1, s0, 24));    // one region
  BLOCK(A::code + 0x70, 3)
    r.sltiu(v1, v1, 0x0A);
    BNE(v1, zero, A::code + 0xE4, r.nop());              // spans a closed region
  BLOCK(A::code + 0x7C, 6)
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_state), v1);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, A::code + 0xE4, r.nop());              // a request is in progress
  BLOCK(A::code + 0x94, 20)
    r.sw(zero, lo(sio_sent_count), v1);
    r.sw(zero, lo(sio_recv_count), v1);
    r.sw(zero, lo(sio_bytes_left), v1);
    r.sw(zero, lo(sio_event_count), v1);
    r.sw(s2, lo(sio_port), v1);
    SIO_REQUEST_STEPS(A::request, A::send_step, A::recv_step)
    r.sw(s3, lo(sio_buffer), v1);
    r.sw(s0, lo(sio_addr), v1);
    r.sw(s1, lo(sio_data_len), v1);
    r.li(v0, sio_queued);
    r.sw(v0, lo(sio_state), v1);
    J(A::code + 0xE8, r.li(v0, 1));
  BLOCK(A::code + 0xE4, 1)
    r.move(v0, zero);
  BLOCK(A::code + 0xE8, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

struct DeviceRead {
    static constexpr uint32_t code = fe_serial_request4, mode = 0, request = 4;
    static constexpr uint32_t send_step = sio_send_step4, recv_step = sio_recv_step4;
};
struct DeviceWrite {
    static constexpr uint32_t code = fe_serial_request5, mode = 1, request = 5;
    static constexpr uint32_t send_step = sio_send_step5, recv_step = sio_recv_step5;
};
static_assert(DeviceRead::code + 0x104 <= DeviceRead::send_step && DeviceWrite::code + 0x104 <= DeviceWrite::send_step);
}  // namespace

PSX_ROUTINE_USING(80142BE4, device_memory_request<DeviceRead>, 80142C18, 80142C2C)
PSX_ROUTINE_USING(80142E7C, device_memory_request<DeviceWrite>, 80142EB0, 80142EC4)

// Device address check (a0 = mode, a1 = address): only the top byte, the region, counts.
// Open to both modes: 0x00, 0x06, 0x0A-0x0D; to reads only: 0x02, 0x04, 0x08; to neither:
// any other. v0 = 1 open, 0 closed; a1 is left as a1 & 0xFF000000. Leaf, v0 and v1.
PSX_ROUTINE(80144F80)
  BLOCK(0x80144F80, 4)
    r.lui(v0, 0xFF00);
    r.and_(a1, a1, v0);
    BEQ(a1, zero, 0x80144FD4, r.lui(v0, 0x0600));
  BLOCK(0x80144F90, 2)
    BEQ(a1, v0, 0x80144FD4, r.lui(v0, 0xF600));
  BLOCK(0x80144F98, 5)
    r.addu(v0, a1, v0);
    r.lui(v1, 0x0300);
    r.sltu(v0, v1, v0);
    BEQ(v0, zero, 0x80144FD4, r.lui(v0, 0x0200));    // 0x0A-0x0D
  BLOCK(0x80144FAC, 2)
    BEQ(a1, v0, 0x80144FC4, r.lui(v0, 0x0400));
  BLOCK(0x80144FB4, 2)
    BEQ(a1, v0, 0x80144FC4, r.lui(v0, 0x0800));
  BLOCK(0x80144FBC, 2)
    BNE(a1, v0, 0x80144FCC, r.nop());
  BLOCK(0x80144FC4, 2)                                // read-only regions
    JR(ra, r.sltiu(v0, a0, 1));
  BLOCK(0x80144FCC, 2)
    JR(ra, r.move(v0, zero));
  BLOCK(0x80144FD4, 2)
    JR(ra, r.li(v0, 1));
PSX_END
