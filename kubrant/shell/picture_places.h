#pragma once
// Where the pictures of KUBRANT.DT1 are drawn. A picture that does not lie on the screen at
// every place the program puts it would fail there (error 5) at some later moment, perhaps in
// a question that could then never be asked; so each is checked against those places when the
// file is read.

namespace kubrant::shell {

// Whether picture n (1..24), w x h pixels, lies on the screen at every place it is drawn.
bool FitsWhereDrawn(int n, int w, int h);

}  // namespace kubrant::shell
