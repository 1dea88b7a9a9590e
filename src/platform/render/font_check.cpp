/*
 * Walks the parts of a font that the font reader follows by offset, and reports the first place
 * where a table, glyph or map would lead outside its bounds or into unbounded work. The face and
 * its table directory are checked first, then four steps run in an order that matters: the metrics
 * step sets the glyph count and offset format that the glyph step needs. A step returns an empty
 * string when it finds no fault, and the first fault ends the run. Font_bytes reads numbers
 * without testing bounds, so a has or length test must come before them.
 */
#include "platform/render/font_check.h"

#include <optional>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// Composite glyphs are expanded recursively by the reader: their nesting and their total size
// are bounded so that a small file cannot ask for unbounded work.
constexpr int k_max_composite_depth = 16;
// A simple glyph has at most 65536 points, so this limit of 1048576 is tested only where
// components add up.
constexpr std::uint64_t k_max_glyph_points = std::uint64_t{1} << 20;

// A byte range counted from the start of the file, used for whole tables and for single glyphs
// inside 'glyf'.
struct Table {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

class Font_bytes {
  public:
    explicit Font_bytes(std::span<const std::uint8_t> bytes) : b_(bytes) {}

    std::uint64_t size() const { return b_.size(); }
    // Subtracting instead of adding at + n keeps a huge n from wrapping round: with 100 bytes, at
    // = 96 and n = 4 fits, while at = 97 does not.
    bool has(std::uint64_t at, std::uint64_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    std::uint32_t u8(std::uint64_t at) const { return b_[at]; }
    // The high byte comes first: 0x01 0x02 reads as 258. The caller must have checked that both
    // bytes exist.
    std::uint32_t u16(std::uint64_t at) const { return (std::uint32_t{b_[at]} << 8) | b_[at + 1]; }
    std::int32_t s16(std::uint64_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::uint64_t at) const { return (u16(at) << 16) | u16(at + 2); }
    bool tag(std::uint64_t at, std::string_view t) const {
        return has(at, 4) && b_[at] == std::uint8_t(t[0]) && b_[at + 1] == std::uint8_t(t[1]) &&
               b_[at + 2] == std::uint8_t(t[2]) && b_[at + 3] == std::uint8_t(t[3]);
    }

  private:
    std::span<const std::uint8_t> b_;
};

class Checker {
  public:
    explicit Checker(std::span<const std::uint8_t> bytes) : f_(bytes) {}

    Font_check run() {
        Font_check out;
        out.fault = check();
        out.face_offset = face_;
        out.glyph_count = out.fault.empty() ? glyph_count_ : 0;
        return out;
    }

  private:
    std::string check() {
        if (f_.size() < 12) return "not a TrueType or OpenType font (" + std::to_string(f_.size()) +
                   " bytes, too short for one)";
        if (!find_face()) return "not a TrueType or OpenType font";
        if (!f_.has(face_, 12)) return "the table directory is cut short";
        tables_ = f_.u16(face_ + 4);
        if (!f_.has(face_ + 12, std::uint64_t{16} * tables_)) return "the table directory is cut short";
        for (std::uint32_t i = 0; i < tables_; ++i) {
            const std::uint64_t rec = face_ + 12 + std::uint64_t{16} * i;
            // Table offsets count from the start of the file, also in a collection. Checking each
            // record here lets later steps compare only with a table's length.
            if (!f_.has(f_.u32(rec + 8), f_.u32(rec + 12)))
                return "a table lies outside the file";
        }
        if (!table("glyf")) return "has no TrueType outlines ('glyf' table); PostScript outlines are not read";
        // The steps below dereference these lookups without a test, so a table they rely on must
        // be in this list or be 'glyf'.
        for (const char* required : {"cmap", "head", "hhea", "hmtx", "loca", "maxp"})
            if (!table(required)) return std::string("has no '") + required + "' table";
        for (auto step : {&Checker::check_metrics, &Checker::check_glyphs, &Checker::check_cmap,
                          &Checker::check_kerning})
            if (std::string fault = (this->*step)(); !fault.empty()) return fault;
        return {};
    }

    // The first face: the file itself, or the first of a collection.
    bool find_face() {
        for (std::string_view t : {std::string_view("\0\1\0\0", 4), std::string_view("true"),
                                   std::string_view("typ1"), std::string_view("OTTO"),
                                   std::string_view("1\0\0\0", 4)})
            if (f_.tag(0, t)) return true;
        if (!f_.tag(0, "ttcf") || !f_.has(0, 16)) return false;
        const std::uint32_t version = f_.u32(4);
        if ((version != 0x00010000 && version != 0x00020000) ||
            static_cast<std::int32_t>(f_.u32(8)) <= 0)
            return false;
        // A collection lists its faces' offsets from byte 12, so the first is all that is read;
        // the 16 bytes tested above include it.
        face_ = f_.u32(12);
        return true;
    }

    // As the reader finds a table: the first of its tag; an offset of 0 reads as no table.
    std::optional<Table> table(std::string_view tag) const {
        for (std::uint32_t i = 0; i < tables_; ++i) {
            const std::uint64_t rec = face_ + 12 + std::uint64_t{16} * i;
            if (!f_.tag(rec, tag)) continue;
            if (f_.u32(rec + 8) == 0) return std::nullopt;
            return Table{f_.u32(rec + 8), f_.u32(rec + 12)};
        }
        return std::nullopt;
    }

    static std::string cut(std::string_view tag) { return "the '" + std::string(tag) + "' table is cut short"; }

    std::string check_metrics() {
        const Table head = *table("head"), maxp = *table("maxp"), hhea = *table("hhea"),
                    hmtx = *table("hmtx");
        if (head.length < 54) return cut("head");
        loca_format_ = f_.u16(head.offset + 50);
        if (loca_format_ > 1) return "the 'head' table names an unknown glyph index format";
        if (maxp.length < 6) return cut("maxp");
        glyph_count_ = static_cast<int>(f_.u16(maxp.offset + 4));
        if (glyph_count_ == 0) return "the font has no glyphs";
        if (hhea.length < 36) return cut("hhea");
        // The pixel scale divides by this difference, so it must be above zero.
        if (f_.s16(hhea.offset + 4) - f_.s16(hhea.offset + 6) <= 0)
            return "the 'hhea' table's ascent is not above its descent";
        const std::uint32_t long_metrics = f_.u16(hhea.offset + 34);
        if (long_metrics == 0) return "the 'hhea' table counts no horizontal metrics";
        const std::uint64_t count = static_cast<std::uint64_t>(glyph_count_);
        // Each long metric takes four bytes and each remaining glyph a two-byte bearing: 10 glyphs
        // with 4 long metrics need 16 + 12 = 28 bytes.
        const std::uint64_t need =
            4 * std::uint64_t{long_metrics} + (count > long_metrics ? 2 * (count - long_metrics) : 0);
        if (hmtx.length < need) return cut("hmtx");
        return {};
    }

    std::string check_glyphs() {
        const Table loca = *table("loca");
        glyf_ = *table("glyf");
        const std::uint64_t width = loca_format_ == 0 ? 2 : 4;
        // One entry more than there are glyphs, because glyph g ends where g + 1 starts.
        if (loca.length < width * (static_cast<std::uint64_t>(glyph_count_) + 1)) return cut("loca");
        auto at = [&](int i) {
            const std::uint64_t p = loca.offset + width * static_cast<std::uint64_t>(i);
            // Two-byte entries store half the offset: 50 stands for byte 100 of 'glyf'.
            return width == 2 ? std::uint64_t{f_.u16(p)} * 2 : std::uint64_t{f_.u32(p)};
        };
        spans_.resize(static_cast<std::size_t>(glyph_count_));
        for (int g = 0; g < glyph_count_; ++g) {
            const std::uint64_t start = at(g), end = at(g + 1);
            if (end < start || end > glyf_.length)
                return "glyph " + std::to_string(g) + " lies outside the 'glyf' table";
            spans_[static_cast<std::size_t>(g)] = Table{glyf_.offset + start, end - start};
        }
        points_.assign(static_cast<std::size_t>(glyph_count_), 0);
        state_.assign(static_cast<std::size_t>(glyph_count_), 0);
        for (int g = 0; g < glyph_count_; ++g)
            if (std::string fault = glyph(g, 0); !fault.empty())
                return "glyph " + std::to_string(g) + ": " + fault;
        return {};
    }

    // Walks glyph `g` as the reader draws it; remembers its points with its components'.
    std::string glyph(int g, int depth) {
        const auto i = static_cast<std::size_t>(g);
        // A glyph used by many composites is walked once; its total stays in points_.
        if (state_[i] == 2) return {};
        if (state_[i] == 1) return "a composite glyph contains itself";
        if (depth > k_max_composite_depth)
            return "composite glyphs nest more than " + std::to_string(k_max_composite_depth) + " deep";
        const Table s = spans_[i];
        if (s.length == 0) {
            state_[i] = 2;
            return {};
        }
        // Ten bytes hold the contour count and the bounding box. An empty glyph, such as a space,
        // was accepted above.
        if (s.length < 10) return "is cut short";
        // Marked before the recursion, or a loop would not be noticed.
        state_[i] = 1;
        const std::int32_t contours = f_.s16(s.offset);
        // A negative contour count marks a composite. The reference into points_ stays valid
        // during the recursion because the vector is not resized there.
        std::string fault = contours >= 0 ? simple_glyph(s, contours, points_[i])
                                          : composite_glyph(s, depth, points_[i]);
        state_[i] = 2;
        return fault;
    }

    std::string simple_glyph(Table s, std::int32_t contours, std::uint64_t& points) {
        if (contours == 0) return {};
        const std::uint64_t end = s.offset + s.length;
        // After the header come a two-byte end index for each contour and then the instruction
        // length, at p.
        std::uint64_t p = s.offset + 10 + 2 * std::uint64_t(contours);
        if (p + 2 > end) return "is cut short";
        const std::uint64_t ends = s.offset + 10;
        p += 2 + f_.u16(p);
        // End indices count from 0, so the last one plus one is the number of points: 65535 gives
        // 65536, which needs more than 16 bits.
        const std::uint32_t n = 1 + f_.u16(ends + 2 * std::uint64_t(contours - 1));
        std::vector<std::uint8_t> flags(n);
        // Flags are packed: the bit of value 8 says the next byte is a count of further points
        // with the same flag, so the bytes 9, 3 cover four points. A count running past n is cut
        // off by the loop.
        for (std::uint32_t k = 0, repeat = 0; k < n; ++k) {
            if (repeat == 0) {
                if (p >= end) return "its points are cut short";
                flags[k] = static_cast<std::uint8_t>(f_.u8(p++));
                if (flags[k] & 8) {
                    if (p >= end) return "its points are cut short";
                    repeat = f_.u8(p++);
                }
            } else {
                flags[k] = flags[k - 1];
                --repeat;
            }
        }
        // An x step takes one byte if short, none if it repeats the previous coordinate, else two;
        // the next line does the same for y. Flags 2, 16 and 0 thus add 1, 0 and 2 bytes here.
        for (std::uint8_t flag : flags) p += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
        for (std::uint8_t flag : flags) p += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
        if (p > end) return "its points are cut short";
        // A contour that begins off the curve on the last point makes the reader look one
        // point past the glyph.
        std::uint32_t next = 0;
        // The body acts only at the first point of a contour. With end indices 3 and 7 it acts at
        // 0 and 4.
        for (std::uint32_t k = 0, c = 0; k < n; ++k) {
            if (k != next) continue;
            if (!(flags[k] & 1)) {
                if (k + 1 >= n) return "its last contour begins off the curve on its last point";
                // The on-curve point after an off-curve start serves as the start, so it is passed
                // over.
                if (flags[k + 1] & 1) ++k;
            }
            next = 1 + f_.u16(ends + 2 * std::uint64_t(c++));
        }
        points = n;
        return {};
    }

    std::string composite_glyph(Table s, int depth, std::uint64_t& points) {
        const std::uint64_t end = s.offset + s.length;
        std::uint64_t p = s.offset + 10;
        // Each round reads one component: four bytes of flags and glyph number, then the offsets,
        // then an optional scale; bit 0x20 promises another.
        for (bool more = true; more;) {
            if (p + 4 > end) return "its components are cut short";
            const std::uint32_t flags = f_.u16(p);
            const std::uint32_t part = f_.u16(p + 2);
            p += 4;
            if (!(flags & 2)) return "a component is placed by matching points, which is not read";
            // The placement takes four bytes for words or two for bytes, and the scale two, four
            // or eight. Flags 0x0B add 4 + 2, so with the first four the record is 10 bytes.
            p += (flags & 1) ? 4 : 2;
            p += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            if (p > end) return "its components are cut short";
            more = flags & 0x20;
            if (part >= static_cast<std::uint32_t>(glyph_count_)) continue;
            if (std::string fault = glyph(static_cast<int>(part), depth + 1); !fault.empty())
                return fault;
            // A part counts once for each use, so nesting multiplies: two copies at each of ten
            // levels repeat the innermost glyph 1024 times.
            points += points_[part];
            if (points > k_max_glyph_points)
                return "expands to more than " + std::to_string(k_max_glyph_points) + " points";
        }
        return {};
    }

    std::string check_cmap() {
        const Table cmap = *table("cmap");
        if (cmap.length < 4) return cut("cmap");
        const std::uint32_t count = f_.u16(cmap.offset + 2);
        if (cmap.length < 4 + 8 * std::uint64_t{count}) return cut("cmap");
        // The reader takes the last Unicode map it knows.
        std::optional<std::uint64_t> chosen;
        // A record is platform, encoding and an offset from the start of 'cmap'. A later match
        // replaces an earlier one, so only the map finally chosen is checked.
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint64_t rec = cmap.offset + 4 + 8 * std::uint64_t{k};
            const std::uint32_t platform = f_.u16(rec), encoding = f_.u16(rec + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                chosen = f_.u32(rec + 4);
        }
        if (!chosen) return "the 'cmap' table has no Unicode character map";
        if (*chosen + 2 > cmap.length) return "the character map lies outside the 'cmap' table";
        const std::uint64_t m = cmap.offset + *chosen;
        const std::uint64_t room = cmap.length - *chosen;
        const std::uint32_t format = f_.u16(m);
        const std::string short_map = "the character map (format " + std::to_string(format) + ") is cut short";
        switch (format) {
            case 0:
                if (room < 6 || f_.u16(m + 2) > room) return short_map;
                return {};
            case 6:
                if (room < 10 || 10 + 2 * std::uint64_t{f_.u16(m + 8)} > room) return short_map;
                return {};
            case 12:
            case 13:
                // Each group takes 12 bytes after a 16-byte head, so 3 groups need 52. The 64-bit
                // product cannot overflow for any 32-bit count.
                if (room < 16 || 16 + 12 * std::uint64_t{f_.u32(m + 12)} > room) return short_map;
                return {};
            case 4:
                return check_segment_map(m, room, short_map);
            default:
                return "the character map has format " + std::to_string(format) +
                       ", which is not read";
        }
    }

    std::string check_segment_map(std::uint64_t m, std::uint64_t room, const std::string& short_map) {
        if (room < 14) return short_map;
        const std::uint32_t segments = f_.u16(m + 6) >> 1;
        // Four two-byte arrays (last codes, first codes, deltas, offsets), a 14-byte head and 2
        // bytes of padding make 16 + 8 per segment: 5 segments need 56.
        if (segments == 0 || 16 + 8 * std::uint64_t{segments} > room) return short_map;
        // The reader's binary search trusts these three; only their true values keep it inside.
        std::uint32_t range = 1, selector = 0;
        while (range * 2 <= segments) range *= 2, ++selector;
        // For 5 segments range is 4 and selector 2, so the fields must be 8, 2 and 2.
        if (f_.u16(m + 8) != 2 * range || f_.u16(m + 10) != selector ||
            f_.u16(m + 12) != 2 * segments - 2 * range)
            return "the character map's search figures do not fit its " + std::to_string(segments) + " segments";
        for (std::uint32_t k = 0; k < segments; ++k) {
            const std::uint32_t last = f_.u16(m + 14 + 2 * k);
            const std::uint32_t first = f_.u16(m + 16 + 2 * segments + 2 * k);
            const std::uint64_t at = m + 16 + 6 * std::uint64_t{segments} + 2 * k;
            const std::uint32_t offset = f_.u16(at);
            // An offset of 0 means the glyph follows from the code and a delta, with no array to
            // read.
            if (offset == 0 || first > last) continue;
            // The offset counts from its own position, so the array is measured from at. It may
            // lie beyond the map, hence the test against the whole file.
            if (!f_.has(at + offset, 2 * (std::uint64_t{last} - first + 1)))
                return "segment " + std::to_string(k) + " of the character map points outside the file";
        }
        return {};
    }

    // The reader kerns with GPOS when the font has one, else with 'kern'.
    std::string check_kerning() {
        if (auto gpos = table("GPOS")) return check_gpos(*gpos);
        const auto kern = table("kern");
        if (!kern) return {};
        if (kern->length < 4) return cut("kern");
        if (f_.u16(kern->offset + 2) < 1) return {};
        if (kern->length < 12) return cut("kern");
        if (f_.u16(kern->offset + 8) != 1) return {};
        if (kern->length < 18 + 6 * std::uint64_t{f_.u16(kern->offset + 10)}) return cut("kern");
        return {};
    }

    std::string check_gpos(Table t) {
        const std::string broken = cut("GPOS");
        auto has = [&](std::uint64_t at, std::uint64_t n) { return at <= t.length && n <= t.length - at; };
        auto u16 = [&](std::uint64_t at) { return f_.u16(t.offset + at); };
        if (!has(0, 4)) return broken;
        if (u16(0) != 1 || u16(2) != 0) return {};
        if (!has(0, 10)) return broken;
        const std::uint64_t list = u16(8);
        if (!has(list, 2) || !has(list + 2, 2 * std::uint64_t{u16(list)})) return broken;
        for (std::uint32_t l = 0, lookups = u16(list); l < lookups; ++l) {
            const std::uint64_t lookup = list + u16(list + 2 + 2 * l);
            if (!has(lookup, 6)) return broken;
            // Type 2 adjusts pairs, which is what kerning uses; other lookups are passed over.
            if (u16(lookup) != 2) continue;
            const std::uint32_t subtables = u16(lookup + 4);
            if (!has(lookup + 6, 2 * std::uint64_t{subtables})) return broken;
            for (std::uint32_t s = 0; s < subtables; ++s) {
                const std::uint64_t sub = lookup + u16(lookup + 6 + 2 * s);
                if (!has(sub, 4)) return broken;
                std::optional<std::uint64_t> top_index;  // the largest coverage index it gives
                const std::uint64_t cover = sub + u16(sub + 2);
                if (!has(cover, 2)) return broken;
                const std::uint32_t cover_format = u16(cover);
                if (cover_format == 1) {
                    if (!has(cover, 4) || !has(cover + 4, 2 * std::uint64_t{u16(cover + 2)})) return broken;
                    if (u16(cover + 2) > 0) top_index = u16(cover + 2) - 1;
                } else if (cover_format == 2) {
                    const std::uint32_t ranges = has(cover, 4) ? u16(cover + 2) : 0;
                    if (!has(cover, 4) || !has(cover + 4, 6 * std::uint64_t{ranges})) return broken;
                    for (std::uint32_t r = 0; r < ranges; ++r) {
                        const std::uint64_t rec = cover + 4 + 6 * std::uint64_t{r};
                        if (u16(rec + 2) < u16(rec)) continue;
                        // Coverage indices run on from the range's first: glyphs 10 to 14 starting
                        // at index 3 end at 3 + 14 - 10 = 7.
                        const std::uint64_t top = u16(rec + 4) + std::uint64_t{u16(rec + 2)} - u16(rec);
                        if (!top_index || top > *top_index) top_index = top;
                    }
                } else {
                    continue;
                }
                if (!top_index) continue;
                if (!has(sub, 8)) return broken;
                const std::uint32_t format = u16(sub);
                // Only a subtable that changes just the first glyph's advance is measured further,
                // so each value below is two bytes.
                if (u16(sub + 4) != 4 || u16(sub + 6) != 0 || (format != 1 && format != 2)) continue;
                if (format == 1) {
                    if (!has(sub, 10)) return broken;
                    const std::uint32_t sets = u16(sub + 8);
                    // The reader reads a pair set's offset and count before it compares the
                    // index with the number of sets.
                    if (!has(sub + 10, 2 * (*top_index + 1))) return broken;
                    for (std::uint64_t k = 0; k <= *top_index; ++k) {
                        const std::uint64_t set = sub + u16(sub + 10 + 2 * k);
                        if (!has(set, 2)) return broken;
                        if (k < sets && !has(set + 2, 4 * std::uint64_t{u16(set)})) return broken;
                    }
                } else {
                    if (!has(sub, 16)) return broken;
                    for (std::uint64_t def : {sub + u16(sub + 8), sub + u16(sub + 10)})
                        if (!class_table_fits(t, def)) return broken;
                    // One value for each pair of classes: 3 first and 4 second classes need 12
                    // values, 24 bytes.
                    const std::uint64_t records = std::uint64_t{u16(sub + 12)} * u16(sub + 14);
                    if (!has(sub + 16, 2 * records)) return broken;
                }
            }
        }
        return {};
    }

    bool class_table_fits(Table t, std::uint64_t def) const {
        auto has = [&](std::uint64_t at, std::uint64_t n) { return at <= t.length && n <= t.length - at; };
        if (!has(def, 2)) return false;
        const std::uint32_t format = f_.u16(t.offset + def);
        if (format == 1) return has(def, 6) && has(def + 6, 2 * std::uint64_t{f_.u16(t.offset + def + 4)});
        if (format == 2) return has(def, 4) && has(def + 4, 6 * std::uint64_t{f_.u16(t.offset + def + 2)});
        return true;  // unknown: the reader does not kern with it
    }

    Font_bytes f_;
    std::uint32_t face_ = 0;
    std::uint32_t tables_ = 0;
    std::uint32_t loca_format_ = 0;
    int glyph_count_ = 0;
    Table glyf_;
    std::vector<Table> spans_;
    // Points of each glyph including its components, final once its state is 2.
    std::vector<std::uint64_t> points_;
    std::vector<std::uint8_t> state_;  // 0 unseen, 1 being walked, 2 done
};

}  // namespace

Font_check check_font(std::span<const std::uint8_t> bytes) { return Checker(bytes).run(); }

}  // namespace platform
