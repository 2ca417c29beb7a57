/*
 * Holds the constant help texts of two programs and pairs each with its program's name in a
 * ProgramText. answer_program_options takes such a pair: --help writes the usage as it stands,
 * while --version uses the name alone, which also opens the write error message. The views point
 * into string literals, which live as long as the process, so nothing here is copied or freed.
 */
#include "command_line/usage_texts.h"

namespace {

// Adjacent literals are joined with nothing between them, so each piece needs its own \n or two
// lines run together. The view's length stops before the terminating null, which is therefore not
// written. Status 0 is not listed for an ordinary end because, by this description, the listing
// ends in an error report or a signal.
constexpr std::string_view drivelist_usage =
    "Usage: drivelist [--help | --version]\n"
    "Ask for a DOS drive number (the prompt DRIVE NUMBER), read one integer in free\n"
    "form, list the ordinary files of that drive's current directory as 8+3 names\n"
    "and ask again, until the input ends or is refused, or Ctrl-C is pressed.\n"
    "Standard input and standard output only, with DOS line ends (CR LF).\n"
    "Any other argument is ignored, as a DOS program ignores its command tail.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Drives, from the environment:\n"
    "  DOS_DRIVE_A .. DOS_DRIVE_Z  what stands behind each drive letter: a directory,\n"
    "                              or a file holding a FAT12, FAT16 or FAT32 disk\n"
    "                              image (read only): a volume, a DOS 1.x floppy\n"
    "                              or a disk with an MBR or a GPT, bare or in a\n"
    "                              VHD (fixed or dynamic) or qcow2 (versions 2\n"
    "                              and 3), or a floppy recorded by ImageDisk\n"
    "                              (.imd) or Teledisk (.td0); refused: a\n"
    "                              differencing VHD, a qcow2 with a backing file,\n"
    "                              encryption or unknown features, a Teledisk\n"
    "                              of version 1.x compressed; or a CD image (ISO\n"
    "                              9660 or High Sierra, in 2048- or raw 2352-byte\n"
    "                              sectors), a cue sheet, a CloneCD .ccd, an\n"
    "                              Alcohol .mds or a Nero .nrg; drive C is the\n"
    "                              current directory when DOS_DRIVE_C is not set\n"
    "  DOS_CWD_A .. DOS_CWD_Z      the current directory of each drive\n"
    "  DOS_CODEPAGE                the code page of names, screen and keyboard:\n"
    "                              437 (the default), 850, 852 or 866, written as\n"
    "                              these digits; any other value (0437, +437) gives\n"
    "                              437 and a warning on standard error\n"
    "\n"
    "Exit status:\n"
    "  0  --help or --version\n"
    "  1  the run-time error report (bad input, or the end of the input),\n"
    "     \"Not Enough Memory\", or a write error on standard output\n"
    "  killed by SIGINT after Ctrl-C or Ctrl-Break, by SIGPIPE when standard output\n"
    "  is a pipe that was closed\n"
    "\n"
    "The manual page: man drivelist (man/drivelist.1 in the source tree)\n";

// Unlike the text above, this one gives status 0 to an ordinary end too. The passages on ignored
// arguments, options and signals repeat those above, so a change to shared behaviour has to be
// made in both.
constexpr std::string_view timedate_usage =
    "Usage: timedate [--help | --version]\n"
    "Write the time of day as a bare line, then THE TIME IS with the time read\n"
    "again, then the day of the week with the month, the day and the year 1985,\n"
    "and stop with \"Stop - Program terminated.\".\n"
    "Standard output only, with DOS line ends (CR LF); the host's local time (TZ).\n"
    "Any other argument is ignored, as a DOS program ignores its command tail.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the program stopped normally, or --help or --version\n"
    "  1  a run-time error report, \"Not Enough Memory\", or a write error on\n"
    "     standard output\n"
    "  killed by SIGINT after Ctrl-C or Ctrl-Break, by SIGPIPE when standard output\n"
    "  is a pipe that was closed\n"
    "\n"
    "The manual page: man timedate (man/timedate.1 in the source tree)\n";

} // namespace

// A const object at namespace scope is private to its source file by default; the extern
// declarations in the included header give these two external linkage, so other sources can link
// to them.
const ProgramText drivelist_text{"drivelist", drivelist_usage};
const ProgramText timedate_text{"timedate", timedate_usage};
