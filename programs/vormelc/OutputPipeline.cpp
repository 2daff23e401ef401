#include "programs/vormelc/OutputPipeline.h"

#include <exception>
#include <thread>

#include "tree/NameTable.h"
#include "tree/WrittenChildren.h"

namespace vormel {

namespace {

// Takes the generator's hook away again however the run ends: what it
// refers to lives only as long as the run.
class BeforeEachListHook {
public:
    BeforeEachListHook(TPascalCodeGenerator& generator, std::function<void(int)> hook)
        : generator_(generator) {
        generator_.SetBeforeEachList(std::move(hook));
    }
    BeforeEachListHook(const BeforeEachListHook&) = delete;
    BeforeEachListHook& operator=(const BeforeEachListHook&) = delete;
    ~BeforeEachListHook() { generator_.SetBeforeEachList(nullptr); }

private:
    TPascalCodeGenerator& generator_;
};

}  // namespace

void OutputPipeline::Run(const std::function<void(TDataObject* root)>& generate) {
    for (std::string_view mark : TPascalCodeGenerator::kTreeMarks) NameTable::Shared().Intern(mark);
    WrittenChildren writtenLists;
    const bool copied = parser_.Way() == TTreeParser::ReadWay::WriterForm;
    const BeforeEachListHook waitForTheWriter(generator_, [&writtenLists, copied](int list) {
        if (!copied) writtenLists.WaitFor(list);
    });
    std::exception_ptr writingFailure;
    {
        const NameTable::Seal sealed(NameTable::Shared());
        std::jthread treeWriting([this, &writtenLists, &writingFailure] {
            try {
                parser_.WriteTreeTo(treeWriter_, &writtenLists);
            } catch (...) {
                writingFailure = std::current_exception();
            }
            writtenLists.Ended();
        });
        generate(parser_.Root());
        // Once nothing reads the tree any more, a thread of its own releases
        // it while the outputs are completed (and the system may still be
        // copying the source into the .VRC).
        if (!copied) treeWriting.join();
        std::jthread releasing([tree = parser_.TakeTree()]() mutable { tree.reset(); });
        generator_.Complete();
    }
    if (writingFailure != nullptr) std::rethrow_exception(writingFailure);
    treeWriter_.Complete();
}

}  // namespace vormel
