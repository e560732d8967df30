// A problem found while loading content: where it is and why.
#pragma once

#include <string>
#include <vector>

namespace vorgo {

struct LoadError {
    std::string file;
    std::string object;     // path of names, empty for file-level problems
    std::string component;
    std::string field;
    std::string reason;

    // "scenes/Park.json: object 'UI/Menu': component 'Button': field 'onClick': reason"
    std::string format() const;
};

using LoadErrors = std::vector<LoadError>;

} // namespace vorgo
