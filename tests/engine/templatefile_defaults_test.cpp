// What a template file leaves unsaid takes the engine's defaults, as the designer shows them.
#include "engine/model/templatefile.h"
#include <gtest/gtest.h>

TEST(TemplateFileDefaults, ABandWithoutAHeightIsTenMillimetres)
{
    QStringList errors;
    const fr::ReportTemplate t = fr::parseTemplate(
        "<report version=\"1\"><band type=\"MasterData\" name=\"Данные\" dataset=\"UserDataset\">"
        "<text x=\"0\" y=\"0\" w=\"40\" h=\"5\">[NAME]</text></band></report>",
        "шаблон.frf", errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(t.bands.size(), 1);
    EXPECT_EQ(t.bands[0].height, 10.0);
}
