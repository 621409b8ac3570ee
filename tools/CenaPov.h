#pragma once
// escreveCenaPov: a world's triangulated objects, light points and ambient light as a POV-Ray
// 3.7 scene, for measuring POV-Ray's tracer on the same scene as ours. Each triangulated object
// becomes an indexed mesh2 (vertices with equal coordinates shared), coloured by its diffuse
// reflection, with its ambient, specular and shine as the finish; every light point a point
// light of its colour; the camera orthographic, looking along +z at the window's centre with
// the window's width and the viewport's margin (the parallel view), all in the window's
// normalised coordinates, which must be current.
// False when the file cannot be written.
#include <string>

class Lumivar;

bool escreveCenaPov(const Lumivar& mundo, const std::string& arquivo);
