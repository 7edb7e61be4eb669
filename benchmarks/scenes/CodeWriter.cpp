/*
 * Encodes a list of segments as a QR code module matrix. writeSegments tries each version from the
 * smallest. For each one it builds the segments' bit stream, whose count fields widen with the
 * version, pads it to the data capacity and packs it into codewords. The codewords are split into
 * blocks, given Reed-Solomon error correction, interleaved and laid in a zigzag around the
 * function patterns drawn on a Grid. Grid records which modules are function modules, so placement
 * and masking skip them. Each of the eight masks is applied, scored by penalty and undone by
 * applying it again, and the lowest scorer is kept.
 */
#include "CodeWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace scenes {
namespace {

// Per level (L, M, Q, H) and version: error correction codewords per block, and blocks.
constexpr std::array<std::array<int, 41>, 4> eccPerBlock = {{
    {0,  7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0,  13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
}};
// Both tables are indexed [level][version], with a zero column so version 1 sits at index 1.
constexpr std::array<std::array<int, 41>, 4> blockCount = {{
    {0,  1,  1,  1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7,  8,
     8,  9,  9,  10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0,  1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0,  1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
}};
// The format information's code of each level.
constexpr int levelBits[] = {1, 0, 3, 2};
// A character's index in this string is its alphanumeric value, so 'A' is 10 and ':' is 44.
constexpr char alphanumericSet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

struct Bits {
    std::vector<bool> bits;
    // Appends the low `count` bits of `value`, most significant first; a count of zero appends
    // nothing.
    void append(unsigned value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back((value >> i) & 1);
    }
};

int rawDataModules(int version)
{
    // Modules left for data and error correction once function and format areas are removed. For
    // version 1: (16 + 128) * 1 + 64 = 208. For version 2, two alignment positions per axis take
    // off (50 - 10) * 2 - 55 = 25, leaving 359.
    int modules = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int alignments = version / 7 + 2;
        modules -= (25 * alignments - 10) * alignments - 55;
        // From version 7 the two version information blocks take 2 * 18 = 36 more modules.
        if (version >= 7)
            modules -= 36;
    }
    return modules;
}

int dataCodewords(int version, int level)
{
    // Whole codewords minus all blocks' error correction; version 1 at level L gives 208 / 8 - 7 *
    // 1 = 19.
    return rawDataModules(version) / 8 - eccPerBlock[level][version] * blockCount[level][version];
}

int countBits(Segment::Mode mode, int version)
{
    // Versions 1–9, 10–26 and 27–40 use successively wider count fields, so version 10 numeric
    // takes 12 bits.
    const int range = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    switch (mode) {
    case Segment::numeric: return std::array{10, 12, 14}[range];
    case Segment::alphanumeric: return std::array{9, 11, 13}[range];
    case Segment::bytes: return std::array{8, 16, 16}[range];
    case Segment::kanji: return std::array{8, 10, 12}[range];
    // ECI and GS1 segments carry no count, so the width is zero.
    default: return 0;
    }
}

// The segments as a bit stream for a version; false when a segment's data does not suit its mode.
bool appendSegments(const std::vector<Segment> &segments, int version, Bits &out)
{
    for (const Segment &segment : segments) {
        const QByteArray &data = segment.data;
        switch (segment.mode) {
        case Segment::eci:
            out.append(0b0111, 4);
            // The designator takes 8, 16 or 24 bits, with 0, 10 or 110 in front of it.
            if (segment.designator < 128)
                out.append(unsigned(segment.designator), 8);
            else if (segment.designator < 16384)
                out.append(0b10u << 14 | unsigned(segment.designator), 16);
            else
                out.append(0b110u << 21 | unsigned(segment.designator), 24);
            break;
        case Segment::gs1:
            // The mode indicator alone, with no count or data.
            out.append(0b0101, 4);
            break;
        case Segment::numeric:
            out.append(0b0001, 4);
            out.append(unsigned(data.size()), countBits(segment.mode, version));
            // Digits go in groups of three; a trailing group of one or two digits is shorter.
            for (qsizetype i = 0; i < data.size(); i += 3) {
                const qsizetype digits = std::min<qsizetype>(3, data.size() - i);
                unsigned value = 0;
                for (qsizetype j = i; j < i + digits; ++j) {
                    if (data[j] < '0' || data[j] > '9')
                        return false;
                    value = value * 10 + unsigned(data[j] - '0');
                }
                // Three digits take 10 bits, two take 7 and one takes 4, which is digits * 3 + 1.
                out.append(value, int(digits) * 3 + 1);
            }
            break;
        case Segment::alphanumeric:
            out.append(0b0010, 4);
            out.append(unsigned(data.size()), countBits(segment.mode, version));
            for (qsizetype i = 0; i < data.size(); i += 2) {
                unsigned value = 0;
                const qsizetype characters = std::min<qsizetype>(2, data.size() - i);
                for (qsizetype j = i; j < i + characters; ++j) {
                    // The zero check keeps strchr from matching the string's terminator, which
                    // would pass a NUL as value 45.
                    const char *found = data[j] ? std::strchr(alphanumericSet, data[j]) : nullptr;
                    if (!found)
                        return false;
                    // A pair packs as first * 45 + second, so "AB" is 10 * 45 + 11 = 461 in 11
                    // bits; a lone character takes 6 bits.
                    value = value * 45 + unsigned(found - alphanumericSet);
                }
                out.append(value, characters == 2 ? 11 : 6);
            }
            break;
        case Segment::bytes:
            out.append(0b0100, 4);
            out.append(unsigned(data.size()), countBits(segment.mode, version));
            for (const char c : data)
                out.append(uchar(c), 8);
            break;
        case Segment::kanji:
            // Each character takes two bytes, so an odd length cannot be split into characters and
            // the encoding fails.
            if (data.size() % 2)
                return false;
            out.append(0b1000, 4);
            // The count is in characters, not bytes.
            out.append(unsigned(data.size() / 2), countBits(segment.mode, version));
            for (qsizetype i = 0; i < data.size(); i += 2) {
                unsigned value = unsigned(uchar(data[i])) << 8 | uchar(data[i + 1]);
                // Only the two accepted byte ranges are encoded; any other pair fails the whole
                // encoding.
                if (value >= 0x8140 && value <= 0x9ffc)
                    value -= 0x8140;
                else if (value >= 0xe040 && value <= 0xebbf)
                    value -= 0xc140;
                else
                    return false;
                // The high byte times 0xc0 plus the low byte; 0x935F becomes 0x121F, then 18 * 192
                // + 31 = 3487 in 13 bits.
                out.append((value >> 8) * 0xc0 + (value & 0xff), 13);
            }
            break;
        }
    }
    return true;
}

uint8_t multiply(uint8_t x, uint8_t y)
{
    // Works through y from its top bit down. Each step doubles z and xors in 0x11d whenever bit 8
    // would be set, keeping z within a byte, then adds x if y's bit is set.
    unsigned z = 0;
    for (int i = 7; i >= 0; --i) {
        z = (z << 1) ^ ((z >> 7) * 0x11d);
        z ^= ((y >> i) & 1) * x;
    }
    return uint8_t(z);
}

std::vector<uint8_t> reedSolomon(const std::vector<uint8_t> &data, int degree)
{
    // The divisor's coefficients from highest to lowest, without the leading 1; it starts as the
    // constant polynomial 1.
    std::vector<uint8_t> divisor(size_t(degree), 0);
    divisor.back() = 1;
    uint8_t root = 1;
    // Each pass multiplies the divisor by (x - root) in place and then doubles the root. After
    // `degree` passes it is the product over the first `degree` powers of 2.
    for (int i = 0; i < degree; ++i) {
        for (size_t j = 0; j < divisor.size(); ++j) {
            divisor[j] = multiply(divisor[j], root);
            if (j + 1 < divisor.size())
                divisor[j] ^= divisor[j + 1];
        }
        root = multiply(root, 0x02);
    }
    std::vector<uint8_t> remainder(size_t(degree), 0);
    // Polynomial long division: each data byte, xored with the remainder's leading term, gives the
    // factor. The remainder then shifts one place and subtracts that multiple of the divisor.
    for (const uint8_t byte : data) {
        const uint8_t factor = byte ^ remainder.front();
        remainder.erase(remainder.begin());
        remainder.push_back(0);
        for (size_t i = 0; i < remainder.size(); ++i)
            remainder[i] ^= multiply(divisor[i], factor);
    }
    return remainder;
}

// The data codewords split into blocks, each with its error correction, interleaved.
std::vector<uint8_t> interleaved(const std::vector<uint8_t> &data, int version, int level)
{
    const int blocks = blockCount[level][version], ecc = eccPerBlock[level][version];
    const int raw = rawDataModules(version) / 8;
    // The longer blocks come last and carry one more data codeword. Version 5 at Q has 134
    // codewords in 4 blocks, giving 2 short blocks of 33. That is 15 data codewords in each of the
    // first two blocks and 16 in each of the last two: 62 in all.
    const int shortBlocks = blocks - raw % blocks, shortLength = raw / blocks;
    std::vector<std::vector<uint8_t>> dataBlocks, eccBlocks;
    size_t at = 0;
    for (int i = 0; i < blocks; ++i) {
        // Requires `data` to hold exactly dataCodewords(version, level) bytes, which the lengths
        // add up to.
        const size_t length = size_t(shortLength - ecc + (i < shortBlocks ? 0 : 1));
        dataBlocks.emplace_back(data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + length));
        eccBlocks.push_back(reedSolomon(dataBlocks.back(), ecc));
        at += length;
    }
    std::vector<uint8_t> out;
    // The bound is inclusive so the long blocks' extra last codeword is taken; short blocks skip
    // it through the size check.
    for (size_t i = 0; i <= size_t(shortLength - ecc); ++i)
        for (const auto &block : dataBlocks)
            if (i < block.size())
                out.push_back(block[i]);
    for (int i = 0; i < ecc; ++i)
        for (const auto &block : eccBlocks)
            out.push_back(block[size_t(i)]);
    return out;
}

class Grid {
public:
    // Sizes run from 21 for version 1 to 177 for version 40; every module starts light and not
    // marked as a function module.
    explicit Grid(int version) : size(version * 4 + 17), dark(size_t(size * size)), function(size_t(size * size)) {}

    // Draws a function module: the module is marked so that codeword placement and masking leave
    // it alone.
    void set(int x, int y, bool value)
    {
        dark[index(x, y)] = value;
        function[index(x, y)] = true;
    }
    bool at(int x, int y) const { return dark[index(x, y)]; }
    bool isFunction(int x, int y) const { return function[index(x, y)]; }
    void flip(int x, int y) { dark[index(x, y)] = !dark[index(x, y)]; }
    // Sets a data module without marking it, unlike set.
    void put(int x, int y, bool value) { dark[index(x, y)] = value; }

    const int size;
    std::vector<bool> dark;

private:
    // Row-major; no bounds check, so callers must stay inside 0 to size - 1.
    size_t index(int x, int y) const { return size_t(y) * size_t(size) + size_t(x); }
    std::vector<bool> function;
};

void drawFinder(Grid &grid, int cx, int cy)
{
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = cx + dx, y = cy + dy;
            // The Chebyshev distance from the centre gives concentric squares. Rings 2 and 4 are
            // light and the others dark, with ring 4 the separator.
            const int distance = std::max(std::abs(dx), std::abs(dy));
            // The separator ring falls outside the grid at the edges and is clipped there.
            if (x >= 0 && x < grid.size && y >= 0 && y < grid.size)
                grid.set(x, y, distance != 2 && distance != 4);
        }
}

void drawFormat(Grid &grid, int level, int mask)
{
    // Five bits, the level's code then the mask; the 10-bit remainder below is appended to them
    // and the whole xored with a fixed mask.
    const int data = levelBits[level] << 3 | mask;
    int remainder = data;
    for (int i = 0; i < 10; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
    const int bits = (data << 10 | remainder) ^ 0x5412;
    const auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    const int size = grid.size;
    // The first copy wraps the top-left finder and skips row and column 6, where the timing
    // patterns run.
    for (int i = 0; i <= 5; ++i)
        grid.set(8, i, bit(i));
    grid.set(8, 7, bit(6));
    grid.set(8, 8, bit(7));
    grid.set(7, 8, bit(8));
    for (int i = 9; i < 15; ++i)
        grid.set(14 - i, 8, bit(i));
    // The second copy is split: bits 0–7 run along row 8 at the right, and bits 8–14 run down
    // column 8 at the bottom.
    for (int i = 0; i < 8; ++i)
        grid.set(size - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        grid.set(8, size - 15 + i, bit(i));
    // A module that is dark whatever the level and mask.
    grid.set(8, size - 8, true);
}

void drawFunctionPatterns(Grid &grid, int version, int level)
{
    const int size = grid.size;
    // The timing patterns are drawn across the full width first; the finders drawn next overwrite
    // their ends.
    for (int i = 0; i < size; ++i) {
        grid.set(6, i, i % 2 == 0);
        grid.set(i, 6, i % 2 == 0);
    }
    drawFinder(grid, 3, 3);
    drawFinder(grid, size - 4, 3);
    drawFinder(grid, 3, size - 4);
    if (version >= 2) {
        const int count = version / 7 + 2;
        // Spacing between alignment centres, rounded to an even number. Version 7 has count 3 and
        // step 35 / 4 * 2 = 16; with size 45 the positions become 6, 22 and 38.
        const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
        std::vector<int> positions{6};
        for (int i = 0, position = size - 7; i < count - 1; ++i, position -= step)
            positions.insert(positions.begin() + 1, position);
        for (size_t i = 0; i < positions.size(); ++i)
            for (size_t j = 0; j < positions.size(); ++j) {
                // These three centres would fall on finder patterns, so they are skipped.
                const bool corner = (i == 0 && j == 0) || (i == 0 && j == positions.size() - 1) ||
                                    (i == positions.size() - 1 && j == 0);
                if (corner)
                    continue;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        grid.set(positions[i] + dx, positions[j] + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
            }
    }
    drawFormat(grid, level, 0); // reserves the area; drawn again once the mask is chosen
    if (version >= 7) {
        int remainder = version;
        // A 12-bit remainder is appended to the 6-bit version, making 18 bits in two mirrored 3 ×
        // 6 blocks, bottom-left and top-right.
        for (int i = 0; i < 12; ++i)
            remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1f25);
        const int bits = version << 12 | remainder;
        for (int i = 0; i < 18; ++i) {
            const bool bit = ((bits >> i) & 1) != 0;
            const int a = size - 11 + i % 3, b = i / 3;
            grid.set(a, b, bit);
            grid.set(b, a, bit);
        }
    }
}

void drawCodewords(Grid &grid, const std::vector<uint8_t> &codewords)
{
    size_t i = 0;
    // Column pairs are taken from the right edge leftwards. The pair reaching column 6 shifts to 5
    // and 4, since column 6 holds timing modules only.
    for (int right = grid.size - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        for (int vertical = 0; vertical < grid.size; ++vertical)
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                // The rightmost pair goes upwards, since size is odd, and each later pair reverses
                // the direction.
                const bool upward = ((right + 1) & 2) == 0;
                const int y = upward ? grid.size - 1 - vertical : vertical;
                // Modules left over after the last codeword stay light; the mask is still applied
                // to them.
                if (grid.isFunction(x, y) || i >= codewords.size() * 8)
                    continue;
                // Bits go most significant first within each codeword.
                grid.put(x, y, ((codewords[i >> 3] >> (7 - (i & 7))) & 1) != 0);
                ++i;
            }
    }
}

void applyMask(Grid &grid, int mask)
{
    // Xoring a mask is its own inverse, so applying the same mask twice restores the grid;
    // writeSegments relies on this.
    for (int y = 0; y < grid.size; ++y)
        for (int x = 0; x < grid.size; ++x) {
            bool invert = false;
            switch (mask) {
            case 0: invert = (x + y) % 2 == 0; break;
            case 1: invert = y % 2 == 0; break;
            case 2: invert = x % 3 == 0; break;
            case 3: invert = (x + y) % 3 == 0; break;
            case 4: invert = (x / 3 + y / 2) % 2 == 0; break;
            case 5: invert = x * y % 2 + x * y % 3 == 0; break;
            case 6: invert = (x * y % 2 + x * y % 3) % 2 == 0; break;
            // Mask 7, and any value above it.
            default: invert = ((x + y) % 2 + x * y % 3) % 2 == 0; break;
            }
            if (invert && !grid.isFunction(x, y))
                grid.flip(x, y);
        }
}

// The standard's penalty, as encoders use it to pick a mask: long runs, blocks, finder-like rows, imbalance.
long penalty(const Grid &grid)
{
    const int size = grid.size;
    long score = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 reads along rows and pass 1 along columns.
        const auto at = [&](int line, int i) { return pass == 0 ? grid.at(i, line) : grid.at(line, i); };
        for (int line = 0; line < size; ++line) {
            int run = 1;
            // Running to i == size flushes the last run of the line. A run of 5 adds 3 and each
            // longer run adds one more per module.
            for (int i = 1; i <= size; ++i) {
                if (i < size && at(line, i) == at(line, i - 1)) {
                    ++run;
                    continue;
                }
                if (run >= 5)
                    score += run - 2;
                run = 1;
            }
            // 1011101 with four light modules on either side.
            for (int i = 0; i + 11 <= size; ++i) {
                static const bool before[] = {false, false, false, false, true, false, true, true, true, false, true};
                bool forward = true, backward = true;
                for (int k = 0; k < 11; ++k) {
                    forward = forward && at(line, i + k) == before[k];
                    backward = backward && at(line, i + k) == before[10 - k];
                }
                // A window that matches in both directions counts twice.
                score += 40 * (forward + backward);
            }
        }
    }
    long darkCount = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            darkCount += grid.at(x, y);
            if (x + 1 < size && y + 1 < size && grid.at(x, y) == grid.at(x + 1, y) &&
                grid.at(x, y) == grid.at(x, y + 1) && grid.at(x, y) == grid.at(x + 1, y + 1))
                score += 3;
        }
    const long total = long(size) * size;
    // Each whole 5 % step away from half dark adds 10. With size 21 and 250 dark modules, |5000 -
    // 4410| / 441 = 1 step gives 10.
    score += 10 * (std::labs(darkCount * 20 - total * 10) / total);
    return score;
}

} // namespace

std::vector<bool> writeSegments(const std::vector<Segment> &segments, int level, int &size)
{
    // Zero stays with an empty result.
    size = 0;
    for (int version = 1; version <= 40; ++version) {
        Bits stream;
        // Mode and data mismatches do not depend on the version, so the first failure ends the
        // search.
        if (!appendSegments(segments, version, stream))
            return {};
        const size_t capacity = size_t(dataCodewords(version, level)) * 8;
        if (stream.bits.size() > capacity)
            continue;
        // Up to four zero bits as terminator, fewer when the capacity is nearly full, then zeros
        // up to a byte boundary.
        stream.append(0, int(std::min<size_t>(4, capacity - stream.bits.size())));
        stream.append(0, int((8 - stream.bits.size() % 8) % 8));
        // The pad bytes alternate between 0xec and 0x11, since xoring with both swaps one for the
        // other.
        for (unsigned pad = 0xec; stream.bits.size() < capacity; pad ^= 0xec ^ 0x11)
            stream.append(pad, 8);
        std::vector<uint8_t> data(capacity / 8, 0);
        for (size_t i = 0; i < stream.bits.size(); ++i)
            data[i >> 3] |= uint8_t(stream.bits[i] << (7 - (i & 7)));

        Grid grid(version);
        drawFunctionPatterns(grid, version, level);
        drawCodewords(grid, interleaved(data, version, level));
        int best = 0;
        long lowest = std::numeric_limits<long>::max();
        // Each mask is scored with its own format bits drawn and then undone, so every trial
        // starts from the unmasked grid.
        for (int mask = 0; mask < 8; ++mask) {
            applyMask(grid, mask);
            drawFormat(grid, level, mask);
            if (const long score = penalty(grid); score < lowest) {
                lowest = score;
                best = mask;
            }
            applyMask(grid, mask);
        }
        applyMask(grid, best);
        drawFormat(grid, level, best);
        size = grid.size;
        return grid.dark;
    }
    return {};
}

} // namespace scenes
