#pragma once

#include "model/Album.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseAlbumStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace zvtest {

// Base of the widget tests that work on an album of the installed R5
// construction standard in a fresh folder: the program folder is the
// installed data and the user folder is "user" in that folder.
class ConstructionAlbumTest : public ::testing::Test {
protected:
    // The application object, the program folder and the (made) user folder.
    void useTestFolders();

    // A new album made from the installed templates.
    void createAlbum();

    // A "src" folder for photo files, then an album made as a construction
    // program of this version makes it, with its files folder and database
    // beside "site.csa".
    void createAlbumWithDatabase();

    // Closes the database, if one was made, and clears both folders.
    void TearDown() override;

    TempDir dir;
    zv::Album album;
    zv::AlbumPersisterCsa persister;
    std::shared_ptr<zv::DatabaseAlbumStore> store;
};

} // namespace zvtest
