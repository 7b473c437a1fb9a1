#pragma once
// Configuration of Tenjin attribution: the publisher key. The key is a setting of the scene,
// not of the code, and is never written to the log.
#include <cstddef>
#include <string>

#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class MyTenjin : public Platform::Component {
public:
    /// Authored fields, for the data loader.
    static void Describe(Platform::TypeBuilder<MyTenjin>& t);

    /// Length of a publisher key, in characters.
    static constexpr std::size_t PUBLISHER_KEY_LENGTH = 32;

    /// Publisher key: 32 upper-case letters and digits.
    const std::string& PublisherKey() const { return publisherKey; }

private:
    std::string publisherKey;
};

}  // namespace Gameplay
