// The courses' layout maps of the redrawn menus: a smooth closed track with
// shadow, edge and centre line, a chequered start band, two direction
// chevrons and, unless dimmed, a runner lapping it every 420 frames, drawn
// from a built-in outline per course found by the course's file stem.
#pragma once
#include <string>

#include "frontend/fe_canvas.h"

// One course's outline: x, y pairs in course units (y up), the first point on
// the start line and the points in the racing direction; closed.
struct CourseMapDef {
  const char* name;  // the course's file stem
  const float* points;
  int count;
};

extern const CourseMapDef kCourseMaps[12];

// Draws the map of `stem` ("arcade_", "2p_" and "rev_" in front allowed, in
// that order) into (x0, y0)-(x1, y1) in output pixels, faded and without the
// runner when `dim`. False, and nothing added, for a course with no outline.
bool fe_course_map(FeCanvas& canvas, const std::string& stem, float x0, float y0, float x1,
                   float y1, bool dim);
