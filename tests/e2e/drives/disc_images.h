// Writers of the CD image sets no packaged tool makes, for the tests, from
// their layouts: a CloneCD set (.ccd and .img of raw 2352-byte sectors), an
// Alcohol 120% pair (.mds and .mdf) and a Nero image (.nrg, with a DAOX,
// DAOI, ETN2 or ETNF chunk), each of a data track made from an ISO and
// optionally a second, audio track after it.
#pragma once

#include "tests/e2e/drives/cd_tools.h"

#include <cstdint>
#include <string>

namespace disc_images {

using fat_tools::be_bytes;
using fat_tools::le_bytes;

// The ISO's sectors as stride bytes each: 2048 as they are, 2352 raw mode
// 1 ones, 2448 those with 96 bytes of subchannel after each.
inline std::string sectors_of(const std::string& iso, uint32_t stride) {
    if (stride == 2048) {
        return iso;
    }
    std::string raw = cd_tools::raw_sectors(iso, cd_tools::RawKind::mode1_2352);
    if (stride == 2352) {
        return raw;
    }
    std::string out;
    for (std::size_t at = 0; at < raw.size(); at += 2352) {
        out += raw.substr(at, 2352) + std::string(96, '\0');
    }
    return out;
}

// ---- CloneCD ----

inline std::string hex2(unsigned v) {
    static const char* digits = "0123456789abcdef";
    return std::string(1, digits[v >> 4 & 15]) + digits[v & 15];
}

inline std::string ccd_entry(int n, unsigned point, unsigned control, int64_t plba) {
    const int64_t frames = plba + 150;
    return "[Entry " + std::to_string(n) + "]\r\nSession=1\r\nPoint=0x" + hex2(point) +
           "\r\nADR=0x01\r\nControl=0x" + hex2(control) +
           "\r\nTrackNo=0\r\nAMin=0\r\nASec=0\r\nAFrame=0\r\nALBA=-150\r\nZero=0\r\nPMin=" +
           std::to_string(frames / 75 / 60) + "\r\nPSec=" + std::to_string(frames / 75 % 60) +
           "\r\nPFrame=" + std::to_string(frames % 75) + "\r\nPLBA=" + std::to_string(plba) +
           "\r\n";
}

// The .ccd of a disc whose track 1 is data of mode (1 or 2), data_sectors
// long, then audio_sectors of a track 2 when there are any.
inline std::string ccd_text(int mode, int64_t data_sectors, int64_t audio_sectors) {
    const int tracks = audio_sectors > 0 ? 2 : 1;
    const int64_t lead_out = data_sectors + audio_sectors;
    std::string t = "[CloneCD]\r\nVersion=3\r\n[Disc]\r\nTocEntries=" + std::to_string(3 + tracks) +
                    "\r\nSessions=1\r\nDataTracksScrambled=0\r\nCDTextLength=0\r\n"
                    "[Session 1]\r\nPreGapMode=" +
                    std::to_string(mode) + "\r\nPreGapSubC=0\r\n";
    // A0h and A1h carry the first and last track numbers in their PMin.
    t += ccd_entry(0, 0xA0, 4, 1 * 60 * 75 - 150);
    t += ccd_entry(1, 0xA1, tracks == 2 ? 0 : 4, tracks * 60 * 75 - 150);
    t += ccd_entry(2, 0xA2, 4, lead_out);
    t += ccd_entry(3, 0x01, 4, 0);
    if (tracks == 2) {
        t += ccd_entry(4, 0x02, 0, data_sectors);
    }
    t += "[TRACK 1]\r\nMODE=" + std::to_string(mode) + "\r\nINDEX 1=0\r\n";
    if (tracks == 2) {
        t += "[TRACK 2]\r\nMODE=0\r\nINDEX 1=" + std::to_string(data_sectors) + "\r\n";
    }
    return t;
}

// ---- Alcohol 120% ----

inline std::string mds_track(uint8_t mode, uint8_t point, uint32_t stride, uint32_t start_sector,
                             uint64_t offset, uint32_t extra_at, uint32_t name_at) {
    std::string b(80, '\0');
    b[0] = static_cast<char>(mode);
    b[1] = static_cast<char>(stride == 2448 ? 8 : 0);
    b[2] = static_cast<char>(mode == 0xA9 ? 0x10 : 0x14);
    b[4] = static_cast<char>(point);
    b.replace(0x0C, 4, le_bytes(extra_at, 4));
    b.replace(0x10, 2, le_bytes(stride, 2));
    b.replace(0x24, 4, le_bytes(start_sector, 4));
    b.replace(0x28, 8, le_bytes(offset, 8));
    b.replace(0x30, 4, le_bytes(name_at == 0 ? 0 : 1, 4));
    b.replace(0x34, 4, le_bytes(name_at, 4));
    return b;
}

// The .mds of a disc whose track 1 is mode 1 data of data_sectors sectors of
// stride bytes in the .mdf, then audio_sectors of an audio track 2; the
// .mdf's name as given ("*.mdf" for the descriptor's own).
inline std::string mds_bytes(uint32_t stride, uint32_t data_sectors, uint32_t audio_sectors,
                             const std::string& mdf_name) {
    const unsigned tracks = audio_sectors > 0 ? 2 : 1;
    const uint32_t blocks_at = 0x70;
    const uint32_t extras_at = blocks_at + (3 + tracks) * 80;
    const uint32_t names_at = extras_at + tracks * 8;
    const uint32_t name_at = names_at + 16;
    std::string m = "MEDIA DESCRIPTOR";
    m += std::string("\x01\x03", 2) + le_bytes(0, 2) + le_bytes(1, 2) + le_bytes(2, 2);
    m.resize(0x50, '\0');
    m += le_bytes(0x58, 4) + le_bytes(0, 4);
    // The session: its first and last sector, number, blocks, tracks.
    m += le_bytes(static_cast<uint32_t>(-150), 4) + le_bytes(data_sectors + audio_sectors, 4) +
         le_bytes(1, 2) + static_cast<char>(3 + tracks) + '\x03' + le_bytes(1, 2) +
         le_bytes(tracks, 2) + le_bytes(0, 4) + le_bytes(blocks_at, 4);
    for (const uint8_t point : {0xA0, 0xA1, 0xA2}) {
        m += mds_track(0, point, 0, 0, 0, 0, 0);
    }
    m += mds_track(0xAA, 1, stride, 0, 0, extras_at, names_at);
    if (tracks == 2) {
        m += mds_track(0xA9, 2, stride == 2448 ? 2448 : 2352, data_sectors,
                       uint64_t{data_sectors} * stride, extras_at + 8, names_at);
    }
    m += le_bytes(150, 4) + le_bytes(data_sectors, 4);
    if (tracks == 2) {
        m += le_bytes(0, 4) + le_bytes(audio_sectors, 4);
    }
    m += le_bytes(name_at, 4) + std::string(12, '\0');
    return m + mdf_name + '\0';
}

// ---- Nero ----

enum class NeroChunk { daox, daoi, etn2, etnf };

// An .nrg of the data sectors (stride bytes each: 2048 or 2352), after a
// 2-second pregap in the disc-at-once kinds, then audio_sectors of an
// audio track; the chunk of the kind, then END!, and the footer.
inline std::string nrg_bytes(const std::string& data, uint32_t stride, uint32_t audio_sectors,
                             NeroChunk kind) {
    const bool dao = kind == NeroChunk::daox || kind == NeroChunk::daoi;
    const bool wide = kind == NeroChunk::daox || kind == NeroChunk::etn2;
    const uint64_t pregap = dao ? 150 * uint64_t{stride} : 0;
    std::string image = std::string(pregap, '\0') + data;
    const uint64_t data_end = image.size();
    image += std::string(uint64_t{audio_sectors} * 2352, '\0');
    const uint8_t data_mode = stride == 2048 ? 0x00 : 0x05;
    const int width = wide ? 8 : 4;
    std::string body;
    if (dao) {
        body = be_bytes(0, 4) + std::string(14, '\0') + be_bytes(0, 2) + '\x01' +
               static_cast<char>(audio_sectors > 0 ? 2 : 1);
        body += std::string(12, '\0') + be_bytes(stride, 2) + static_cast<char>(data_mode) +
                std::string(3, '\0') + be_bytes(0, width) + be_bytes(pregap, width) +
                be_bytes(data_end, width);
        if (audio_sectors > 0) {
            body += std::string(12, '\0') + be_bytes(2352, 2) + '\x07' + std::string(3, '\0') +
                    be_bytes(data_end, width) + be_bytes(data_end, width) +
                    be_bytes(image.size(), width);
        }
    } else {
        body = be_bytes(0, width) + be_bytes(data.size(), width) + be_bytes(data_mode, 4) +
               be_bytes(0, 4) + be_bytes(0, 4);
        if (audio_sectors > 0) {
            body += be_bytes(data_end, width) + be_bytes(image.size() - data_end, width) +
                    be_bytes(7, 4) + be_bytes(data.size() / stride, 4) + be_bytes(0, 4);
        }
    }
    const char* ids[] = {"DAOX", "DAOI", "ETN2", "ETNF"};
    const uint64_t chunks_at = image.size();
    image += std::string(ids[static_cast<int>(kind)]) + be_bytes(body.size(), 4) + body;
    image += "SINF" + be_bytes(4, 4) + be_bytes(audio_sectors > 0 ? 2 : 1, 4);
    image += "END!" + be_bytes(0, 4);
    return image + (wide ? "NER5" + be_bytes(chunks_at, 8) : "NERO" + be_bytes(chunks_at, 4));
}

} // namespace disc_images
