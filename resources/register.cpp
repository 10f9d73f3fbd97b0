// Puts the embedded pictures and the About box into the resource store.
#include <cstddef>

#include "platform/resources.h"
#include "resources/resources.h"

// Byte arrays the build makes from resources/*.bmp and *.ico.
extern const unsigned char embed_bitmap1_bmp[], embed_bitmap2_bmp[], embed_bitmap3_bmp[],
    embed_propfont_bmp[], embed_main_ico[], embed_sample_wav[];
extern const std::size_t embed_bitmap1_bmp_size, embed_bitmap2_bmp_size, embed_bitmap3_bmp_size,
    embed_propfont_bmp_size, embed_main_ico_size, embed_sample_wav_size;

void RegisterResources() {
    pf::AddResource(RT_BITMAP, "BITMAP1", embed_bitmap1_bmp, embed_bitmap1_bmp_size);
    pf::AddResource(RT_BITMAP, "BITMAP2", embed_bitmap2_bmp, embed_bitmap2_bmp_size);
    pf::AddResource(RT_BITMAP, "BITMAP3", embed_bitmap3_bmp, embed_bitmap3_bmp_size);
    pf::AddResource(RT_BITMAP, "PROPFONT", embed_propfont_bmp, embed_propfont_bmp_size);
    pf::AddResource(RT_ICON, "MAIN", embed_main_ico, embed_main_ico_size);
    pf::AddResource("WAVE", "SAMPLE", embed_sample_wav, embed_sample_wav_size);
    pf::AddResource(RT_DIALOG, MAKEINTRESOURCE(AboutDialogId), &AboutDialog,
                    sizeof AboutDialog);
}
