// Remembers baked navigation meshes by the hash of their input, so reloading a
// scene does not bake again. Optionally keeps them as files in a folder too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace vorgo {

class NavBakeCache {
public:
    struct Stats {
        int bakes = 0;        // real bakes run
        int memoryHits = 0;
        int fileHits = 0;
        int fileErrors = 0;   // unreadable or unwritable cache files (the bake still works)
    };

    /// Memory only.
    NavBakeCache() = default;
    /// Also reads and writes `<folder>/<key>.navmesh`; the folder is created when needed.
    explicit NavBakeCache(std::filesystem::path folder);

    /// The cached mesh for this input, else a fresh bake (which is then cached).
    /// Failed bakes are not cached. A damaged cache file is ignored and rewritten.
    NavBakeResult bake(const NavGeometry& geometry, const NavMeshSettings& settings = {});

    const Stats& stats() const { return stats_; }
    /// Problems with cache files, oldest first: path and reason.
    const std::vector<std::string>& fileProblems() const { return problems_; }
    /// Forgets the meshes held in memory; files stay.
    void clearMemory() { meshes_.clear(); }

private:
    std::shared_ptr<const NavMesh> loadFile(std::uint64_t key, const NavMeshSettings& settings);
    void saveFile(const NavMesh& mesh);
    std::filesystem::path fileFor(std::uint64_t key) const;
    void problem(const std::filesystem::path& path, const std::string& why);

    std::filesystem::path folder_;
    std::map<std::uint64_t, std::shared_ptr<const NavMesh>> meshes_;
    Stats stats_;
    std::vector<std::string> problems_;
};

}  // namespace vorgo
