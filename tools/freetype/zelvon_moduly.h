/* The FreeType modules a TrueType font drawn by SFML needs, in place of FreeType's list of all. */
/* The TrueType driver and the SFNT tables it reads; the autohinter, which SFML's sf::Font asks for
   with FT_LOAD_FORCE_AUTOHINT; the anti-aliasing renderer, which draws its glyphs. Outlines,
   strokes and emboldening are FreeType's base code, which the game links whatever the list. */
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
