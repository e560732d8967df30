/*
 * Avoids repeated navigation mesh bakes by keeping results in memory and, when a folder is given,
 * on disk. bake() derives a key from geometry and settings, looks in meshes_, then in the key's
 * file, and bakes only when both fail. File trouble is recorded through problem() and never stops
 * a bake: an unreadable file leads to a new bake whose result is saved under the same name.
 */
#include "engine/nav/nav_bake_cache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace vorgo {

namespace {

constexpr char kMagic[4] = {'V', 'G', 'N', 'M'};
constexpr std::uint32_t kFileVersion = 1;

// Written and read as raw memory, so field order, sizes and byte order are part of the file
// format. A change here needs a new kFileVersion, or old files would be misread.
struct FileHeader {
    char magic[4];
    std::uint32_t version;
    std::uint64_t key;
    std::uint64_t checksum;
    std::uint64_t size;
};

// The result depends on byte order as well as values. Saving and loading must use the same
// constants, or existing files are reported as damaged and baked again.
std::uint64_t checksum(const std::uint8_t* p, std::size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

NavBakeCache::NavBakeCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path NavBakeCache::fileFor(std::uint64_t key) const {
    char name[32];
    // Pads the key to 16 hex digits, so key 255 gives 00000000000000ff.navmesh; with the extension
    // that is 24 characters, which fits the buffer.
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
    return folder_ / name;
}

void NavBakeCache::problem(const std::filesystem::path& path, const std::string& why) {
    ++stats_.fileErrors;
    problems_.push_back(path.string() + ": " + why);
}

NavBakeResult NavBakeCache::bake(const NavGeometry& geometry, const NavMeshSettings& settings) {
    const std::uint64_t key = navBakeKey(geometry, settings);
    NavBakeResult r;
    if (auto it = meshes_.find(key); it != meshes_.end()) {
        ++stats_.memoryHits;
        r.mesh = it->second;
        r.fromCache = true;
        return r;
    }
    if (!folder_.empty()) {
        if (auto mesh = loadFile(key, settings)) {
            ++stats_.fileHits;
            // Kept in memory too, so the next request for this key does not read the file again.
            meshes_[key] = mesh;
            r.mesh = std::move(mesh);
            r.fromCache = true;
            return r;
        }
    }
    ++stats_.bakes;
    r = bakeNavMesh(geometry, settings);
    // A failed bake is not stored, so the same input is baked again at the next request.
    if (!r.mesh) return r;
    meshes_[key] = r.mesh;
    if (!folder_.empty()) saveFile(*r.mesh);
    return r;
}

std::shared_ptr<const NavMesh> NavBakeCache::loadFile(std::uint64_t key,
                                                      const NavMeshSettings& settings) {
    const auto path = fileFor(key);
    std::error_code ec;
    // A missing file is the normal first run, not a problem to report.
    if (!std::filesystem::exists(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    FileHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) {
        problem(path, "truncated header");
        return nullptr;
    }
    // The size limit is checked before the buffer is allocated, so a damaged header cannot ask for
    // more than 2 GiB. Comparing the key catches a file that was renamed or copied to another
    // key's name.
    if (std::memcmp(h.magic, kMagic, 4) != 0 || h.version != kFileVersion || h.key != key ||
        h.size > (1ull << 31)) {
        problem(path, "not a navigation mesh cache file of this version");
        return nullptr;
    }
    std::vector<std::uint8_t> data(h.size);
    if (!in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size())) ||
        checksum(data.data(), data.size()) != h.checksum) {
        problem(path, "damaged data");
        return nullptr;
    }
    auto mesh = NavMesh::fromTileData(data.data(), data.size(), key, settings);
    if (!mesh) problem(path, "Detour refused the tile");
    return mesh;
}

// The file is named by the mesh's own key, which must equal the key bake() computed, or later runs
// will not find it.
void NavBakeCache::saveFile(const NavMesh& mesh) {
    const auto path = fileFor(mesh.key());
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        problem(folder_, "cannot create the folder: " + ec.message());
        return;
    }
    const std::vector<std::uint8_t> data = mesh.tileData();
    FileHeader h{};
    std::memcpy(h.magic, kMagic, 4);
    h.version = kFileVersion;
    h.key = mesh.key();
    h.checksum = checksum(data.data(), data.size());
    h.size = data.size();
    // Written beside the target and renamed over it, so a reader never sees half a file.
    auto temp = path;
    temp += ".tmp" + std::to_string(::getpid()); // runs sharing a data folder may both write it
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        // A failed open or write leaves the stream in a failed state, so this one check after
        // flushing covers those steps as well.
        if (!out.flush()) {
            problem(temp, "cannot write");
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    // The block above has closed the temporary file by now, so all its data is handed over before
    // it takes the final name.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        problem(path, "cannot rename into place: " + ec.message());
        std::filesystem::remove(temp, ec);
    }
}

}  // namespace vorgo
