#include "text/ym_mtext_parse.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/ym_color_map.h"

namespace ym_mtext {
namespace {

bool is_lead(unsigned char c) {
  return c >= 0x80;
}

// Steps over one character at p (two bytes for a lead byte followed by a byte, one
// otherwise; never past the NUL).
const char* next_char(const char* p) {
  if (is_lead(static_cast<unsigned char>(*p)) && p[1] != '\0') return p + 2;
  return *p ? p + 1 : p;
}

// Finds the first of the stop bytes at or after p, stepping over two-byte characters
// whole; the NUL when none.
const char* find_stop(const char* p, const char* stops) {
  while (*p && !std::strchr(stops, *p)) p = next_char(p);
  return p;
}

// A leading C-locale decimal of [p, end) (sign and "+" allowed, as atof reads); NaN when
// none reads.
double read_number(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p >= end || !((*p >= '0' && *p <= '9') || *p == '.')) return std::nan("");
  double v = 0.0;
  const auto r = std::from_chars(p, end, v, std::chars_format::general);
  if (r.ec != std::errc()) return std::nan("");
  return negative ? -v : v;
}

bool usable(double v) {
  return std::isfinite(v) && v > 0.0;
}

// A font or face name that may be used as a file name: not empty, bounded, no folder part.
bool name_acceptable(const std::string& name) {
  if (name.empty() || name.size() > static_cast<std::size_t>(kMaxFontName)) return false;
  if (name.find("..") != std::string::npos) return false;
  // Separators are looked for outside two-byte characters only: a trail byte "\" is part
  // of the character.
  for (const char* p = name.c_str(); *p; p = next_char(p)) {
    if (is_lead(static_cast<unsigned char>(*p))) continue;
    if (*p == '/' || *p == '\\' || *p == ':') return false;
  }
  return true;
}

bool is_code_letter(char c) {
  return std::strchr("ACFfHLTtWw", c) != nullptr && c != '\0';
}

class Parser {
 public:
  Parser(double base_height, long colour, double code_scale)
      : base_height_(base_height), colour_(colour), code_scale_(code_scale) {
    reset();
  }

  std::vector<Piece> run(const char* p) {
    bool at_start = true;
    while (*p) {
      if (at_start) {
        // Rule 1: an opening brace at a piece start is skipped.
        if (*p == '{') {
          ++p;
          continue;
        }
        // Rule 3: a run of codes.
        if (*p == '\\' && is_code_letter(p[1])) {
          p = read_codes(p);
          continue;
        }
      }
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c == '{') {
        emit();
        at_start = true;
        ++p;
        continue;
      }
      if (c == '}') {
        emit();
        reset();
        at_start = true;
        ++p;
        continue;
      }
      if (c == ' ') {
        emit();
        while (*p == ' ') {
          buffer_ += ' ';
          ++p;
          if (buffer_.size() >= static_cast<std::size_t>(kMaxPieceBytes)) emit();
        }
        emit();
        at_start = true;
        continue;
      }
      if (is_lead(c)) {
        emit();
        buffer_ += *p;
        if (p[1] != '\0') buffer_ += p[1];
        p = next_char(p);
        emit();
        at_start = true;
        continue;
      }
      if (c == '\\') {
        const char n = p[1];
        if (n == '\0') {  // a backslash at the very end is dropped
          ++p;
          continue;
        }
        if (n == 'P') {
          emit();
          pieces_.push_back({std::string(1, '\n'), state_});
          p += 2;
          at_start = true;
          continue;
        }
        if (is_code_letter(n)) {
          emit();
          p = read_codes(p);
          at_start = true;
          continue;
        }
        if ((n == 'U' || n == 'u') && p[2] == '+') {
          append("\\");
          ++p;  // the letter and "+" follow as ordinary bytes
          at_start = false;
          continue;
        }
        if (is_lead(static_cast<unsigned char>(n))) {
          // An escaped two-byte character is still a character of its own.
          ++p;
          continue;
        }
        append(std::string(1, n));
        p += 2;
        at_start = false;
        continue;
      }
      append(std::string(1, *p));
      ++p;
      at_start = false;
    }
    emit();
    return std::move(pieces_);
  }

 private:
  void reset() {
    state_.font = kDefaultFont;
    state_.height = base_height_;
    state_.width_factor = 1.0;
    state_.colour = colour_;
  }

  void append(const std::string& bytes) {
    if (buffer_.size() + bytes.size() > static_cast<std::size_t>(kMaxPieceBytes)) emit();
    buffer_ += bytes;
  }

  void emit() {
    if (buffer_.empty()) return;
    pieces_.push_back({std::move(buffer_), state_});
    buffer_.clear();
  }

  // Reads a run of codes starting at the backslash p; answers the position after it.
  const char* read_codes(const char* p) {
    while (*p == '\\' && is_code_letter(p[1])) {
      const char letter = p[1];
      p += 2;
      switch (letter) {
        case 'A':
        case 'T':
        case 't': {
          const char* stop = find_stop(p, ";");
          p = *stop ? stop + 1 : stop;
          break;
        }
        case 'L':
          return p;  // \L ends the run
        case 'C': {
          const char* stop = find_stop(p, ";\\");
          long index = -1;
          const char* q = p;
          while (q < stop && *q == ' ') ++q;
          long v = 0;
          const auto r = std::from_chars(q, stop, v);
          if (r.ec == std::errc() && r.ptr != q) index = v;
          if (index >= 0 && index <= 255) state_.colour = static_cast<long>(kIndexColors[index]);
          p = (*stop == ';') ? stop + 1 : stop;
          break;
        }
        case 'F':
        case 'f': {
          const char* stop = find_stop(p, "|;");
          std::string name(p, stop);
          if (*stop == '|') stop = find_stop(stop, ";");
          p = *stop ? stop + 1 : stop;
          if (!name_acceptable(name)) break;
          if (letter == 'F') {
            if (!(name.size() >= 4 && name[name.size() - 4] == '.')) name += ".shx";
            state_.ttf = false;
          } else {
            state_.ttf = true;
          }
          state_.font = std::move(name);
          break;
        }
        case 'H':
        case 'W':
        case 'w': {
          const char* stop = find_stop(p, ";");
          const char* end = stop;
          bool relative = false;
          if (letter == 'H' && end > p && (end[-1] == 'x' || end[-1] == 'X')) {
            relative = true;
            --end;
          }
          const double v = read_number(p, end);
          p = *stop ? stop + 1 : stop;
          double& target = letter == 'H' ? state_.height : state_.width_factor;
          const double scale = (letter == 'H' && !relative) ? code_scale_ : 1.0;
          const double result = relative ? target * v : v * scale;
          if (usable(result)) target = result;
          break;
        }
        default:
          break;
      }
    }
    return p;
  }

  double base_height_;
  long colour_;
  double code_scale_;
  Piece_State state_;
  std::string buffer_;
  std::vector<Piece> pieces_;
};

struct Face_Row {
  const char* face;
  const char* file;
};

constexpr Face_Row kFaces[] = {
    {"FZYaoTi", "FZYTK.TTF"},
    {"STHupo", "STHUPO.TTF"},
    {"FangSong_GB2312", "SIMFANG.TTF"},
    {"STXingkai", "STXINGKA.TTF"},
    {"STXinwei", "STXINWEI.TTF"},
    {"STLiti", "STLITI.TTF"},
    {"KaiTi_GB2312", "SIMKAI.TTF"},
    {"STCaiyun", "STCAIYUN.TTF"},
    {"YouYuan", "SIMYOU.TTF"},
    {"FZShuTi", "FZSTK.TTF"},
    {"LiSu", "SIMLI.TTF"},
    {"STXihei", "STXIHEI.TTF"},
    {"SimHei", "SIMHEI.TTF"},
    {"SimSun", "SIMSUN.TTC"},
    {"STFangsong", "STFANGSO.TTF"},
    {"STSong", "STSONG.TTF"},
    {"STZhongsong", "STZHONGS.TTF"},
    {"STKaiti", "STKAITI.TTF"},
    {"Simsun (Founder Extended)", "SURSONG.TTF"},
    {"", ""},
};

bool equal_ascii_nocase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return *a == *b;
}

}  // namespace

std::vector<Piece> parse(const char* text, double base_height, long colour, double code_scale) {
  if (!text) return {};
  Parser parser(base_height, colour, code_scale);
  return parser.run(text);
}

const char* strip_first_group(const char* text) {
  if (!text || text[0] != '{') return text;
  const char* stop = find_stop(text, ";");
  return *stop ? stop + 1 : text;
}

void convert_line_breaks(std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (is_lead(c) && i + 1 < text.size()) {
      i += 2;
      continue;
    }
    if (c == '\\' && i + 1 < text.size()) {
      if (text[i + 1] == 'P') {
        text[i] = '\r';
        text[i + 1] = '\n';
      }
      i += 2;  // "\\" is one escaped backslash: the byte after it is not a code
      continue;
    }
    ++i;
  }
}

const char* face_table_file(const char* face) {
  if (!face) return nullptr;
  for (const Face_Row& row : kFaces) {
    if (equal_ascii_nocase(row.face, face)) return row.file;
  }
  return nullptr;
}

}  // namespace ym_mtext
