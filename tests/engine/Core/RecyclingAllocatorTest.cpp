/*
 * Checks that objects made through RecyclingAllocator reuse the memory of dead ones, and that this
 * memory stays valid for as long as anything still refers to it. Make ties each Walker to a shared
 * RecycledBlocks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Core/RecyclingAllocator.h"

namespace {

using Engine::RecycledBlocks;
using Engine::RecyclingAllocator;

struct Walker {
    explicit Walker(std::string name) : Name(std::move(name)) {}
    std::string Name;
    int Steps = 0;
};

// allocate_shared puts the object and its control block in one allocation, so a block comes free
// only when the last weak reference is gone too.
std::shared_ptr<Walker> Make(const std::shared_ptr<RecycledBlocks>& blocks, std::string name) {
    return std::allocate_shared<Walker>(RecyclingAllocator<Walker>(blocks), std::move(name));
}

TEST(RecyclingAllocatorTest, AnObjectMadeAfterOneDiedTakesItsBlockAndStartsFresh) {
    auto blocks = std::make_shared<RecycledBlocks>();
    auto first = Make(blocks, "first");
    first->Steps = 12;
    const void* block = first.get();
    auto second = Make(blocks, "second");
    EXPECT_NE(second.get(), block) << "a live object's block is never handed out";
    first.reset();
    auto third = Make(blocks, "third");
    EXPECT_EQ(third.get(), block);
    EXPECT_EQ(third->Name, "third");
    EXPECT_EQ(third->Steps, 0);
}

TEST(RecyclingAllocatorTest, AWeakReferenceMayOutliveTheOwnerOfTheBlocks) {
    std::weak_ptr<Walker> watch;
    {
        auto blocks = std::make_shared<RecycledBlocks>();
        auto walker = Make(blocks, "last");
        watch = walker;
        blocks.reset();  // the container that made it is gone; its blocks live on in the object
        // Destroys the Walker, while watch still holds the control block and with it the memory.
        walker.reset();
        EXPECT_TRUE(watch.expired());
    }
    EXPECT_EQ(watch.lock(), nullptr);  // the control block is still readable (the sanitizers check)
}

}  // namespace
