#pragma once
// Baked navigation tiles kept by the key of what they were baked from (see NavMeshBuilder.h), so
// that geometry met before is never baked twice: a level loaded again, a bridge lowered into a
// pose the start-up check already baked, a level that the check baked before play.
//
// A tile is a pure function of its key's input, so a tile taken from here is the same to the
// byte as a fresh bake; the cache can change how long a bake takes, never what it yields. That is
// why one cache serves the whole process (Process()): the start-up check, the game's runtime and
// each level `prove` plays all share it.
//
// Between runs the tiles live in a file (Load, Save). A file that is missing, cut short, damaged,
// from another version or holding a tile Detour's own checks would refuse, adds nothing: every
// tile it holds is then baked again. Save writes a new file beside the old one and renames it
// over, so a run killed mid-save leaves the old file or the new one, never a mix.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace Engine {

class NavTileCache {
public:
    using Bytes = std::vector<unsigned char>;

    // The cache every bake of this process uses.
    static NavTileCache& Process();

    // The tile baked from the input of `key`; nullptr when none is held. The tile counts as used
    // by this run (see Save).
    const Bytes* Find(uint64_t key);
    void Keep(uint64_t key, Bytes tile);
    size_t Size() const { return tiles.size(); }
    void Clear();

    // Adds the tiles of a file written by Save; see the top of this file for a bad one.
    void Load(const std::filesystem::path& file);
    // Writes the tiles used since the process started (found or kept), which are what this
    // content needs, so tiles of content since edited do not pile up. False when the file cannot
    // be written; nothing else is lost then. Writes nothing while no tile was baked since the
    // last Load or Save.
    bool Save(const std::filesystem::path& file);

private:
    struct Entry {
        Bytes tile;
        bool used = false;
    };
    std::unordered_map<uint64_t, Entry> tiles;
    bool baked = false;  // a tile was kept since the last Load or Save
};

// FNV-1a over `size` bytes, carried on from `hash`: the tiles' keys and the file's checksum. Both
// are written to the file, so this may never change.
constexpr uint64_t Fnv1aStart = 14695981039346656037ull;
uint64_t Fnv1a(const unsigned char* data, size_t size, uint64_t hash = Fnv1aStart);

// Whether `tile` holds a Detour tile whose header fits its size: the counts it states lay out
// exactly as many bytes as there are. Detour reads a tile by its header alone.
bool IsWholeNavTile(const NavTileCache::Bytes& tile);

}  // namespace Engine
