/*
 * Holds baked tiles in memory by key and moves them to and from one file. Find and Keep mark a
 * tile as used, and Keep also marks the cache as baked; Save writes only when something was baked,
 * and then only the used tiles. Load checks size, magic and checksum before it parses, and fills a
 * map of its own, so a file refused halfway leaves the cache untouched. Nothing here locks, so
 * calls from several threads must be kept apart.
 */
#include "platform/navigation/NavTileCache.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace Engine {

namespace {

// The file: this magic, the tile count, then per tile its key, its size and its bytes, and last
// a checksum of everything before it. Detour's tile version is in the magic's last byte, so tiles
// of another Detour layout are never read.
constexpr char Magic[8] = {'O', 'H', 'N', 'A', 'V', 'T', '1', static_cast<char>(DT_NAVMESH_VERSION)};
// Larger than any level's tiles could come to; a size field beyond it is damage.
constexpr uint64_t MaxFileBytes = 64u << 20;

// Writes the value's bytes as they lie in memory, so the type given here fixes the field's width
// and must match the one Load passes to Next.
template <typename T>
void Append(NavTileCache::Bytes& out, T value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// Reads the file's fields in order; any read past the end marks it bad.
class Reader {
public:
    // Keeps a reference, so the data must outlive the reader. Load passes an end short of the
    // checksum, which is therefore never read as a field.
    Reader(const NavTileCache::Bytes& data, size_t end) : data(data), end(end) {}
    template <typename T>
    T Next() {
        T value{};
        if (!Has(sizeof value)) return value;
        std::memcpy(&value, data.data() + at, sizeof value);
        at += sizeof value;
        return value;
    }
    bool Has(size_t size) {
        // Compared by subtraction because at never passes end, whereas at + size could wrap for a
        // huge size. Once set, bad stays set: later reads give zero or empty values, so a caller
        // may read several fields and check once.
        if (end - at < size) bad = true;
        return !bad;
    }
    NavTileCache::Bytes Take(size_t size) {
        if (!Has(size)) return {};
        NavTileCache::Bytes bytes(data.begin() + static_cast<std::ptrdiff_t>(at),
                                  data.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        return bytes;
    }
    bool AtEnd() const { return !bad && at == end; }
    bool Bad() const { return bad; }

private:
    const NavTileCache::Bytes& data;
    size_t end;
    size_t at = 0;
    bool bad = false;
};

}  // namespace

// Hashing a second piece from the first piece's result equals hashing both joined together, and a
// size of zero returns the hash unchanged.
uint64_t Fnv1a(const unsigned char* data, size_t size, uint64_t hash) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

bool IsWholeNavTile(const NavTileCache::Bytes& tile) {
    dtMeshHeader header;
    if (tile.size() < sizeof header) return false;
    std::memcpy(&header, tile.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {header.vertCount,       header.polyCount,       header.maxLinkCount,
                          header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                          header.bvNodeCount,     header.offMeshConCount};
    for (const int count : counts) {
        // The sizes below are multiplied as int. At 1048576 items, an item would have to be 2048
        // bytes to reach the int limit, far more than any of these structures.
        if (count < 0 || count > (1 << 20)) return false;
    }
    // The layout Detour reads a tile by (dtNavMesh::addTile).
    const auto size = [](size_t item, int count) {
        return static_cast<size_t>(dtAlign4(static_cast<int>(item) * count));
    };
    const size_t expected =
        size(sizeof header, 1) + size(sizeof(float) * 3, header.vertCount) +
        size(sizeof(dtPoly), header.polyCount) + size(sizeof(dtLink), header.maxLinkCount) +
        size(sizeof(dtPolyDetail), header.detailMeshCount) + size(sizeof(float) * 3, header.detailVertCount) +
        size(4, header.detailTriCount) + size(sizeof(dtBVNode), header.bvNodeCount) +
        size(sizeof(dtOffMeshConnection), header.offMeshConCount);
    return expected == tile.size();
}

NavTileCache& NavTileCache::Process() {
    static NavTileCache cache;
    return cache;
}

// The pointer stays good while tiles of other keys are kept, but a Keep of the same key, a Clear
// or a Load can end it.
const NavTileCache::Bytes* NavTileCache::Find(uint64_t key) {
    const auto found = tiles.find(key);
    if (found == tiles.end()) return nullptr;
    found->second.used = true;
    return &found->second.tile;
}

void NavTileCache::Keep(uint64_t key, Bytes tile) {
    // An empty tile is kept too: Find then returns a pointer to no bytes rather than nullptr,
    // which tells a cell known to have no floor from one not yet baked.
    tiles[key] = {std::move(tile), true};
    baked = true;
}

void NavTileCache::Clear() {
    tiles.clear();
    baked = false;
}

void NavTileCache::Load(const std::filesystem::path& file) {
    std::error_code error;
    const uintmax_t length = std::filesystem::file_size(file, error);
    // The least a file can hold is magic, count and checksum, 24 bytes, so the subtraction that
    // finds the body cannot wrap.
    if (error || length < sizeof Magic + 2 * sizeof(uint64_t) || length > MaxFileBytes) return;
    std::ifstream in(file, std::ios::binary);
    Bytes data(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) return;
    const size_t body = data.size() - sizeof(uint64_t);
    uint64_t stored = 0;
    std::memcpy(&stored, data.data() + body, sizeof stored);
    if (std::memcmp(data.data(), Magic, sizeof Magic) != 0 || Fnv1a(data.data(), body) != stored) return;

    Reader reader(data, body);
    reader.Take(sizeof Magic);
    const auto count = reader.Next<uint64_t>();
    std::unordered_map<uint64_t, Entry> read;
    // The check on Bad ends the loop at the first short read, however large the stated count is.
    for (uint64_t i = 0; i < count && !reader.Bad(); ++i) {
        const auto key = reader.Next<uint64_t>();
        const auto size = reader.Next<uint32_t>();
        Bytes tile = reader.Take(size);
        // An empty tile is a grid cell baked to no floor.
        if (!reader.Bad() && !tile.empty() && !IsWholeNavTile(tile)) return;
        read[key] = {std::move(tile), false};
    }
    // The stated tiles must use up the body exactly; bytes left over refuse the file as a short
    // read does.
    if (!reader.AtEnd()) return;
    // What this process baked itself stays as it is.
    read.merge(tiles);
    tiles = std::move(read);
    baked = false;
}

bool NavTileCache::Save(const std::filesystem::path& file) {
    // A run that only found tiles leaves the file alone, so tiles it did not use stay there until
    // a later save follows a bake.
    if (!baked) return true;
    Bytes out(std::begin(Magic), std::end(Magic));
    uint64_t count = 0;
    // Must count by the same test the loop below writes by, or Load would not end at the body's
    // end. One used tile of 100 bytes makes 8 + 8 + 8 + 4 + 100 + 8 = 136 bytes.
    for (const auto& [key, entry] : tiles) count += entry.used ? 1 : 0;
    Append(out, count);
    for (const auto& [key, entry] : tiles) {
        if (!entry.used) continue;
        Append(out, key);
        Append(out, static_cast<uint32_t>(entry.tile.size()));
        out.insert(out.end(), entry.tile.begin(), entry.tile.end());
    }
    Append(out, Fnv1a(out.data(), out.size()));

    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        // Pushes the bytes out before the check, so a failed write shows here and not unseen at
        // closing. The block then closes the stream before the rename, which some platforms refuse
        // for an open file.
        stream.flush();
        if (!stream) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        // baked stays true on either failure, so a later Save tries again.
        return false;
    }
    baked = false;
    return true;
}

}  // namespace Engine
