// The upload services as the product's start-up and shut-down make and release them.
#include "program/marlowfen/MarlowfenProgramer.h"
#include "remote_media/MediaConverter.h"
#include "remote_media/ProgramLink.h"
#include "remote_media/ServiceManager.h"

#include <gtest/gtest.h>

namespace upload_services_test
{

/** The product's program object with its start-up and shut-down steps for the upload services in
    reach, and no application run. */
class Product : public marlowfen_program::MarlowfenProgramer
{
public:
    Product() : MarlowfenProgramer ("Product", "Maker", "com.maker.product", {}, program::Version (1, 2, 3, "Release"), {}, {}) {}

    int main (lube::Properties&, const lube::Values&) override { return 0; }

    using MarlowfenProgramer::createUploadServices;
    using MarlowfenProgramer::releaseUploadServices;
};

} // namespace upload_services_test

TEST (UploadServices, MadeAtStartUpWithTheProgramsNamesAndGoneAfterShutDown)
{
    upload_services_test::Product product;
    product.createUploadServices();

    auto* manager = remote_media::ServiceManager::getInstanceWithoutCreating();
    ASSERT_NE (manager, nullptr);
    // The product's configuration enables the video and audio sites it offers: they are listed, and
    // nothing is under way.
    juce::StringArray names;

    for (const auto& site : manager->getServiceDescriptions())
        names.add (site.name);

    EXPECT_TRUE (names.contains ("YOUTUBE", true)) << names.joinIntoString (",");
    EXPECT_TRUE (names.contains ("SOUNDCLOUD", true)) << names.joinIntoString (",");
    EXPECT_FALSE (names.contains ("DEEZER", true)) << names.joinIntoString (",");
    EXPECT_EQ (manager->getNumLiveServices(), 0);
    EXPECT_NE (remote_media::MediaConverter::get(), nullptr) << "a recording a site does not take could never be converted";

    auto* link = remote_media::getProgramLink();
    ASSERT_NE (link, nullptr);
    EXPECT_EQ (link->getApplicationName(), "Product");
    EXPECT_EQ (link->getApplicationIdentifier(), "com.maker.product");
    EXPECT_EQ (link->getSettings(), nullptr) << "no settings file before the application runs";

    product.releaseUploadServices();
    EXPECT_EQ (remote_media::ServiceManager::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (remote_media::getProgramLink(), nullptr);
}
