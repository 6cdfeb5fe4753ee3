/* Gathers the units' flow records (psx_flow.h) into one read-only output section psx_flow,
   bounded by __start_psx_flow and __stop_psx_flow. The compiler places a record in the
   section psx_flow itself, except where it ignores the section attribute (a record of shared
   code, instantiated from a template): that record lies in a data section of its own named
   after it (the modules compile with -fdata-sections). */
SECTIONS
{
  psx_flow : ALIGN(16)
  {
    PROVIDE_HIDDEN(__start_psx_flow = .);
    KEEP(*(psx_flow))
    KEEP(*(.rodata.*psx_flow_*))
    PROVIDE_HIDDEN(__stop_psx_flow = .);
  }
}
INSERT AFTER .rodata;
