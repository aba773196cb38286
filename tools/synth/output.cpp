/*
 * Turns mono float samples into 16-bit PCM WAV or Ogg Vorbis files. The WAV path builds the whole
 * file in memory and writes it once, while the Ogg path opens the file first and writes pages as
 * the encoder produces them. Both report failures on stderr and return false, and a failed write
 * can leave a partial file behind.
 */
#include "output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace synth {

namespace {

// Out-of-range input is clamped before scaling, so the cast cannot wrap a loud peak to the
// opposite sign. Full scale is symmetric: -1 gives -32767, not -32768.
std::int16_t ToPcm(float v) {
  if (v > 1.f) v = 1.f;
  if (v < -1.f) v = -1.f;
  return static_cast<std::int16_t>(std::lrint(v * 32767.f));
}

// Low byte first, as RIFF requires, whatever the host's byte order.
void Put16(std::vector<unsigned char>& o, std::uint16_t v) {
  o.push_back(v & 0xff);
  o.push_back(v >> 8);
}
void Put32(std::vector<unsigned char>& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back((v >> (8 * i)) & 0xff);
}

// The path is used only in the error message; the caller still owns f and must close it.
bool WriteAll(const std::string& path, const unsigned char* data, std::size_t size, std::FILE* f) {
  bool ok = std::fwrite(data, 1, size, f) == size;
  if (!ok) std::fprintf(stderr, "hh_synth: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

bool WriteWav(const std::string& path, const Buffer& samples) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<unsigned char> o;
  o.reserve(44 + dataBytes);
  o.insert(o.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 1000 samples give 2000 data bytes, 2036 here
  // and a 2044-byte file.
  Put32(o, 36 + dataBytes);
  o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(o, 16);
  Put16(o, 1);  // PCM
  Put16(o, 1);  // mono
  Put32(o, kRate);
  Put32(o, kRate * 2);
  Put16(o, 2);
  Put16(o, 16);
  o.insert(o.end(), {'d', 'a', 't', 'a'});
  Put32(o, dataBytes);
  for (float v : samples) Put16(o, static_cast<std::uint16_t>(ToPcm(v)));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "hh_synth: cannot create %s\n", path.c_str());
    return false;
  }
  bool ok = WriteAll(path, o.data(), o.size(), f);
  // fclose comes first so the file is closed even after a failed write, and buffered data that
  // fails to reach the disk also counts as failure.
  return std::fclose(f) == 0 && ok;
}

bool WriteOgg(const std::string& path, const Buffer& samples, float quality) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "hh_synth: cannot create %s\n", path.c_str());
    return false;
  }
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
    std::fprintf(stderr, "hh_synth: the vorbis encoder refused its settings\n");
    vorbis_info_clear(&vi);
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "hh_synth");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x48485348);  // fixed serial: the same input gives the same file

  bool ok = true;
  ogg_page og;
  ogg_packet op;
  {
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing forces the headers out on their own pages, so audio starts on a fresh page as
    // Vorbis requires.
    while (ok && ogg_stream_flush(&os, &og) != 0) {
      ok = WriteAll(path, og.header, og.header_len, f) && WriteAll(path, og.body, og.body_len, f);
    }
  }

  const std::size_t chunk = 1024;
  std::size_t pos = 0;
  bool eos = false;
  // 2500 samples go in as 1024, 1024 and 452, then a pass with n == 0 marks the end and drains the
  // encoder's last blocks.
  while (ok && !eos) {
    std::size_t n = std::min(chunk, samples.size() - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);  // end of stream
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::memcpy(buf[0], samples.data() + pos, n * sizeof(float));
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (ok && vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ok && ogg_stream_pageout(&os, &og) != 0) {
          ok = WriteAll(path, og.header, og.header_len, f) && WriteAll(path, og.body, og.body_len, f);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0) eos = true;
  }
  // Writes packets still waiting for a full page.
  while (ok && ogg_stream_flush(&os, &og) != 0) {
    ok = WriteAll(path, og.header, og.header_len, f) && WriteAll(path, og.body, og.body_len, f);
  }

  // Torn down in reverse order of setup, because vd refers to vi.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0 && ok;
}

}  // namespace synth
