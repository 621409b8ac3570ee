// One whole working session through the forms' handlers, as a person would click it: insert an
// object of every kind (a light point too), transform, animate, move the view (buttons, wheel,
// keys, Enquadrar, Vista inicial), save, start a new world, open and add the saved file, load a
// scene and a refused one, ray-trace, import a mesh, export a picture, delete, new;
// on the way undo and redo several of those changes, answer the question about unsaved changes
// (cancel, discard, save) and drop files on the window.
// Built with the "asan" preset this is the leak and memory-access check of the program's forms:
// every world, object, dialog and list line made on the way must be freed, and nothing may be
// read or written out of place.
#include "SessaoFixture.h"

namespace {

TEST_F(SessaoTest, UmaSessaoComCadaComando) {
    ASSERT_TRUE(pasta.isValid());
    mostra();

    insereUmDeCadaTipo();
    EXPECT_EQ(mensagens(), QStringList());
    const int inseridos = 9;
    ASSERT_EQ(gerente.Itens->count(), inseridos);
    ASSERT_EQ(mundo().getObjetos().size(), static_cast<std::size_t>(inseridos));
    EXPECT_EQ(mundo().getPontosDeLuz().size(), 1u);
    gerente.Desfazer1->trigger();
    EXPECT_EQ(gerente.Itens->count(), inseridos - 1);
    gerente.Refazer1->trigger();
    EXPECT_EQ(gerente.Itens->count(), inseridos);
    EXPECT_TRUE(gerente.getModificado());

    const double xAntes = mundo().getObjetos()[2]->centro()->getX();
    transforma(2, [](TTransformacao& d) {
        for (QCheckBox* c : {d.ativa_trans, d.ativa_esc, d.ativa_rot}) {
            c->click();
        }
        digita(d.ponto_x, d.ponto_y, d.ponto_z, "10", "-20", "5");
        digita(d.escala_x, d.escala_y, d.escala_z, "2", "0.5", "1");
        digita(d.angulo_x, d.angulo_y, d.angulo_z, "15", "30", "45");
    });
    EXPECT_NE(mundo().getObjetos()[2]->centro()->getX(), xAntes);
    gerente.Desfazer1Click();
    EXPECT_EQ(mundo().getObjetos()[2]->centro()->getX(), xAntes);
    gerente.Refazer1Click();
    for (int linha : {3, 5, 8}) {
        seleciona(linha);
        gerente.AnimarClick();
    }
    for (int passo = 0; passo < 3; ++passo) {
        gerente.TimerTimer();
    }
    gerente.DirClick();
    gerente.ZoomInClick();
    gerente.RotacionaDireitaClick();
    gerente.AtivaClipping->setChecked(true);
    QTest::mouseClick(gerente.RadioButton2, Qt::LeftButton);  // perspective
    gerente.TimerTimer();
    // The wheel, the keys, Enquadrar and Vista inicial: navigation is not a change of the world.
    gerente.ViewportMouseWheel(120);
    gerente.Viewport->setFocus();
    for (Qt::Key tecla : {Qt::Key_Left, Qt::Key_PageUp, Qt::Key_Minus}) {
        QTest::keyClick(gerente.Viewport, tecla);
    }
    gerente.EnquadrarClick();
    gerente.VistaInicialClick();
    EXPECT_TRUE(gerente.Desfazer1->text().startsWith("Desfazer animar "));
    EXPECT_EQ(mensagens(), QStringList());

    const QString salvo = pasta.filePath("sessao.lmv");
    dialogos.arquivosParaSalvar.push_back(salvo);
    gerente.Salvar1Click();
    EXPECT_EQ(gerente.getArquivoAtual(), salvo);
    EXPECT_EQ(gerente.windowTitle(), "Lumivar - sessao.lmv[*]");
    EXPECT_FALSE(gerente.getModificado());

    gerente.Novo1Click();
    EXPECT_EQ(gerente.Itens->count(), 0);
    abre(&TGerente::Abrir1Click, salvo);
    EXPECT_EQ(gerente.Itens->count(), inseridos);
    abre(&TGerente::Adiciona1Click, salvo);
    EXPECT_EQ(gerente.Itens->count(), 2 * inseridos);
    EXPECT_EQ(mundo().getPontosDeLuz().size(), 2u);
    gerente.Desfazer1Click();
    EXPECT_EQ(mundo().getPontosDeLuz().size(), 1u);
    gerente.Refazer1Click();
    EXPECT_EQ(mundo().getPontosDeLuz().size(), 2u);
    EXPECT_EQ(mensagens(), QStringList());

    // Dropping the saved file asks first; cancelled, nothing changes.
    gerente.FormDragDrop({salvo});
    EXPECT_EQ(dialogos.perguntas.size(), 1u);
    EXPECT_EQ(gerente.Itens->count(), 2 * inseridos);

    // A refused world file and a refused scene keep the world.
    const QString estragado = pasta.filePath("estragado.lmv");
    {
        QFile f(estragado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("201 2 0 1 p 1 0 0 0 0 7 ");
    }
    abre(&TGerente::Adiciona1Click, estragado);
    dialogos.respostas.push_back(RespostaAlteracoes::descartar);
    abre(&TGerente::A1Click, QStringLiteral(LUMIVAR_EXAMPLES_DIR "/cena-com-erro.xml"));
    EXPECT_EQ(mensagens().size(), 2);
    EXPECT_EQ(gerente.Itens->count(), 2 * inseridos);

    dialogos.respostas.push_back(RespostaAlteracoes::descartar);
    abre(&TGerente::A1Click, QStringLiteral(LUMIVAR_EXAMPLES_DIR "/cena-simples.xml"));
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(dialogos.perguntas.size(), 3u);
    // A scene's world is saved in no world file yet.
    EXPECT_TRUE(gerente.getModificado());
    const int daCena = gerente.Itens->count();
    ASSERT_GT(daCena, 1);
    QTest::mouseClick(gerente.RayTracing, Qt::LeftButton);
    ASSERT_TRUE(mundo().getModoRayTracing());
    EXPECT_GT(pixelsDiferentesDoBranco(), 1000);
    QTest::mouseClick(gerente.CBSombra, Qt::LeftButton);
    // A mesh imported into the traced scene, then the picture exported at twice the size.
    abre(&TGerente::ImportaMalhaClick, QStringLiteral(LUMIVAR_EXAMPLES_DIR "/toro.ply"));
    EXPECT_EQ(gerente.Itens->count(), daCena + 1);
    const QString figura = pasta.filePath("sessao.png");
    dialogos.textos.push_back(QStringLiteral("878"));
    dialogos.arquivosParaSalvar.push_back(figura);
    gerente.ExportarImagemClick();
    EXPECT_EQ(QImage(figura).size(), QSize(878, 878));
    gerente.Desfazer1Click();
    EXPECT_EQ(gerente.Itens->count(), daCena);
    QTest::mouseClick(gerente.RayTracing, Qt::LeftButton);

    seleciona(daCena - 1);
    gerente.PopupMenu1Popup();
    ASSERT_TRUE(gerente.Apaga1->isEnabled());
    gerente.Apaga1Click();
    EXPECT_EQ(gerente.Itens->count(), daCena - 1);
    EXPECT_EQ(mundo().getObjetos().size(), static_cast<std::size_t>(daCena - 1));
    gerente.Desfazer1Click();
    EXPECT_EQ(gerente.Itens->count(), daCena);
    gerente.Refazer1Click();
    EXPECT_EQ(gerente.Itens->count(), daCena - 1);

    // The scene kept the name of the world file last opened: saving the deletion when the
    // dropped files replace the world writes there, and the drop then opens and adds it.
    const int dialogosDeSalvar = dialogos.dialogosDeSalvar;
    dialogos.respostas.push_back(RespostaAlteracoes::salvar);
    gerente.FormDragDrop({salvo, salvo});
    EXPECT_EQ(dialogos.dialogosDeSalvar, dialogosDeSalvar);
    EXPECT_EQ(gerente.getArquivoAtual(), salvo);
    EXPECT_EQ(gerente.Itens->count(), 2 * (daCena - 1));  // the saved world, opened and added
    gerente.Desfazer1Click();
    EXPECT_EQ(gerente.Itens->count(), daCena - 1);
    EXPECT_FALSE(gerente.getModificado());

    gerente.Refazer1Click();
    dialogos.respostas.push_back(RespostaAlteracoes::descartar);
    gerente.Novo1Click();
    EXPECT_EQ(gerente.Itens->count(), 0);
    EXPECT_TRUE(mundo().getObjetos().empty());
    EXPECT_EQ(mensagens(), QStringList());
}

}  // namespace
