#pragma once
// Hands out the indices 0 … count − 1 in random order, each once per cycle.
#include <vector>

namespace Gameplay {

class RandomNoRepeate {
public:
    /// Sets the number of indices and starts a fresh cycle (the rest of the old one is dropped).
    void SetCount(int value);
    /// Refills the pool with 0 … count − 1 in ascending order.
    void Init();
    /// Draws an index not yet handed out in this cycle; -1 when the count is below 1.
    int GetAvailable();

private:
    void CheckAvailableIds();

    std::vector<int> available;
    int count = 0;
};

}  // namespace Gameplay
