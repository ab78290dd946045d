// SPDX-License-Identifier: GPL-3.0-or-later
// The map window's two link styles, as drawn and as its legend explains them: dashed red for what
// the save check refuses, dotted amber for what it accepts though the link lacks something.

#include <QGraphicsPathItem>
#include <QLabel>
#include <QPen>

#include "campaign_views_fixture.h"

namespace bw::test {
namespace {

using LinkStyles = CampaignViewsTest;

TEST_F(LinkStyles, RefusedLinksAreDashedRedAndAcceptedIncompleteOnesDottedWithALegend) {
    Campaign campaign = BuildDemoCampaign();
    campaign.tables.Connections(0, 5) = 3;  // both ways, no exit victory locations: the check accepts it
    campaign.tables.Connections(5, 0) = 3;
    OpenCampaign(campaign);
    ASSERT_NE(OpenMapWindow(), nullptr);
    const auto penOf = [this](int from, int to) {
        const auto* path = dynamic_cast<const QGraphicsPathItem*>(ItemOf(MapItemKind::Link, from, to));
        EXPECT_NE(path, nullptr) << from << " -> " << to;
        return path != nullptr ? path->pen() : QPen();
    };
    EXPECT_EQ(penOf(0, 5).style(), Qt::DotLine);
    EXPECT_EQ(penOf(0, 5).color(), MapScene::IncompleteColour());
    EXPECT_EQ(penOf(0, 1).style(), Qt::SolidLine) << "a sound link";

    dialogs_.WillAnswer(Answer::Yes);
    Click(Button("cmdDeleteConnection"));  // 0 -> 1: now an exit without its connection, refused
    EXPECT_EQ(penOf(1, 0).color(), MapScene::BrokenColour());
    EXPECT_NE(penOf(1, 0).style(), Qt::SolidLine);
    EXPECT_NE(penOf(1, 0).style(), Qt::DotLine);

    const auto* legend = mapWindow_->findChild<QLabel*>("lblLegend");
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->isVisible());
    EXPECT_TRUE(legend->text().contains("the check refuses the link"));
    EXPECT_TRUE(legend->text().contains("no way back or no exit victory locations"));
}

}  // namespace
}  // namespace bw::test
