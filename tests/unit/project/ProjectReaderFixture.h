#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tree/DataObject.h"
#include "common/DateTimeText.h"
#include "common/FatalError.h"
#include "tools/mkpro/ProjectImage.h"
#include "project/ProjectReader.h"
#include "tests/support/TempDir.h"

namespace vormel {

// The moment every conversion in these tests happens at, and the "Date" text
// it gives.
inline constexpr DateTime kConversionTime{2000, 11, 28, 14, 3, 7};
inline constexpr const char* kConversionDate = "2000/11/28 14:03:07 GMT";

// The project of most tests: the header names it "P" and leaves every other
// field empty (15 bytes), one page with an empty name follows. So the page
// directory entry starts at 0xF, "B" stands at 0x4A, the page body's "b" at
// 0x4B, its position at 0x4C and the first element at 0x4E.
inline mkpro::ProjectImage OnePageImage() {
    mkpro::ProjectHeader header;
    header.name = "P";
    mkpro::ProjectImage image(header);
    image.AddPage({});
    return image;
}

inline std::string OnePageProject(const std::vector<mkpro::Element>& elements) {
    mkpro::ProjectImage image = OnePageImage();
    for (const mkpro::Element& element : elements) image.AddElement(element);
    return image.Bytes();
}

// "Name=value" for every attribute, in list order.
inline std::vector<std::string> AttributeTexts(const TDataObject& object) {
    std::vector<std::string> texts;
    for (int i = 0; i < object.AttributeCount(); ++i) {
        texts.push_back(object.AttributeName(i) + "=" + object.AttributeValue(i));
    }
    return texts;
}

// Reads project files from memory, at a pinned time.
class ProjectReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClock([] { return kConversionTime; });
    }
    void TearDown() override { SetClock({}); }

    // The reader after it has read the whole file; it keeps the tree.
    std::unique_ptr<TProjectReader> Read(const std::string& bytes) {
        auto reader = std::make_unique<TProjectReader>(InputBytes{bytes});
        reader->ReadProject();
        return reader;
    }

    // The line that reading the file ends with; empty when it ends well.
    std::string FatalLine(const std::string& bytes) {
        TProjectReader reader(InputBytes{bytes});
        try {
            reader.ReadProject();
        } catch (const FatalError& error) {
            EXPECT_EQ(error.ExitCode(), 255);
            return error.what();
        }
        return {};
    }

    // The elements of the only page of OnePageProject(Elements).
    std::unique_ptr<TProjectReader> ReadOnePage(const std::vector<mkpro::Element>& elements) {
        auto reader = Read(OnePageProject(elements));
        EXPECT_EQ(reader->Root()->ChildCount(), 1);
        return reader;
    }
};

}  // namespace vormel
